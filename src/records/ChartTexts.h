/*
 * Fixed text constants that the charts window uses for its caption, type choice, page keys,
 * analysis keys with their chart titles, and messages, each used exactly as written here;
 * PreviousPage is the only one built at run time, by joining two texts.
 */
#pragma once

#include <QString>

// The charts window's texts, as a Korean system shows its Chinese texts.
namespace records::ChartText {

inline const QString Caption = QStringLiteral("暠近롸驕");
inline const QString ChooseType = QStringLiteral("朞嶝暠近잚謹：");
inline const QString BarType = QStringLiteral("係近暠");
inline const QString LineType = QStringLiteral("粮窟暠");
inline const QString DayStart = QStringLiteral("휑퍅롸驕裂역迦珂쇌：");
inline const QString To = QStringLiteral("逞");
inline const QString NextPage = QStringLiteral("苟寧女");
inline const QString CountColumn = QStringLiteral("늴鑒");
inline const QString RangeNotCorrect = QStringLiteral("珂쇌朞嶝렀鍋꼇攣횅！！");
inline const QString AtMostSevenDays = QStringLiteral("珂쇌롸驕꼇콘낚법7莖！");
// Each analysis has a key text and a title text as two separate constants; neither is derived from
// the other.
inline const QString PersonKey = QStringLiteral("훙逃롸驕");
inline const QString PersonTitle = QStringLiteral("훙逃롸驕暠깊");
inline const QString PlaceKey = QStringLiteral("뒈듐롸驕");
inline const QString PlaceTitle = QStringLiteral("뒈듐롸驕暠깊");
inline const QString ReaderKey = QStringLiteral("곯뵀롸驕");
inline const QString ReaderTitle = QStringLiteral("곯뵀롸驕暠깊");
inline const QString DayKey = QStringLiteral("珂쇌롸驕");
inline const QString DayTitle = QStringLiteral("珂쇌롸驕暠깊");
// The blanks inside and after this text are part of the constant.
inline const QString BackKey = QStringLiteral("럿  쀼  ");
// A private-use character, as delivered, before "寧女".
inline const QString PreviousPage = QString(QChar(0xE02E)) + QStringLiteral("寧女");

} // namespace records::ChartText
