/*
 * Checks that the standard button texts of message boxes and button boxes switch to Korean once
 * Qt's Korean catalogue loads, and stay in Qt's English when it cannot be found. A zero-delay
 * timer reads the buttons of the modal box that ShowMessage opens, then answers it. The
 * translators are removed at the end so later tests see the untranslated texts.
 */
#include "platform/MessageBox.h"
#include "platform/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Shows a real question box through the message layer and returns the texts
// of its buttons, mnemonics removed, before answering it.
QStringList QuestionButtonTexts()
{
    QStringList texts;
    // The zero-delay timer fires inside the modal box's event loop, after ShowMessage has shown
    // the box and while it is blocking.
    QTimer::singleShot(0, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // If no modal message box is found, the list stays empty and the comparison in the test
        // fails.
        if (!box)
            return;
        for (QAbstractButton* button : box->buttons())
            texts << button->text().remove(QLatin1Char('&'));
        box->done(QMessageBox::No);
    });
    ShowMessage(nullptr, QStringLiteral("기록을 삭제하시겠습니까?"), InfoTitle, MsgIcon::Question, MsgButtons::YesNo);
    return texts;
}

void RemoveInstalledTranslators()
{
    // Only translators parented to the application object are found here. Each one is uninstalled
    // before it is deleted.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

TEST(QtTranslations, StandardButtonsReadKoreanWhereTheCatalogueIsThere)
{
    {
        SCOPED_TRACE("no catalogue: the program starts with Qt's own texts");
        QTemporaryDir empty;
        // An empty directory holds no catalogue, so loading reports failure and the texts stay as
        // Qt's own.
        EXPECT_FALSE(LoadQtKoreanTranslations(empty.path()));
        const QStringList texts = QuestionButtonTexts();
        EXPECT_EQ(texts, QStringList({QStringLiteral("Yes"), QStringLiteral("No")}));
    }
    {
        SCOPED_TRACE("Qt's catalogue installed with the program's packages");
        ASSERT_TRUE(LoadQtKoreanTranslations());
        const QStringList texts = QuestionButtonTexts();
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("예"))) << texts[0].toStdString();
        EXPECT_TRUE(texts[1].startsWith(QStringLiteral("아니요"))) << texts[1].toStdString();
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_TRUE(buttons.button(QDialogButtonBox::Ok)->text().startsWith(QStringLiteral("확인")));
        EXPECT_TRUE(buttons.button(QDialogButtonBox::Cancel)->text().startsWith(QStringLiteral("취소")));
    }
    RemoveInstalledTranslators();
}
