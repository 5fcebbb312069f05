/*
 * Holds the fixed text tables that the card and reader registration runs read, each built once as
 * a function-local static, and the look-ups that pick a row. A card run finds its CardTexts by
 * window and download path. That row's lookups give the tables to check, in the window's order,
 * and the column whose value a found card reports. A reader run picks its ReaderTexts by path the
 * same way. OwnTable and TableName map a window to the table it inserts into and give that table's
 * database name.
 */
#include "registration/RegistrationTexts.h"

namespace registration {

namespace {
// ry, dd and sj are the columns insertCard fills with a card's name in the person, checkpoint and
// event tables; nh is the code column the look-ups match on.
const QString ry = QStringLiteral("ry");
const QString dd = QStringLiteral("dd");
const QString sj = QStringLiteral("sj");
const QString nh = QStringLiteral("nh");
} // namespace

const std::vector<CardTexts>& CardTextTable()
{
    using W = CardWindow;
    using T = CardTable;
    using P = DownloadPath;
    // There is one row per window and path pair, six in all. The checkpoint and event windows
    // check the other two tables first and their own last. The personnel window checks the person
    // table first. Outcome and label texts differ between rows down to blanks and spelling and are
    // written to the log as they stand. The event window's own lookup reports nh, the code itself.
    static const std::vector<CardTexts> table = {
        {W::Checkpoint, P::Polled, QStringLiteral("리더기번호 발견"),
         {{{T::Person, ry, QStringLiteral("인원카드 발견"), QStringLiteral("카드번호")},
           {T::Event, sj, QStringLiteral("이상상황발생 발견"), QStringLiteral("카드번호")},
           {T::Checkpoint, dd, QStringLiteral("이미 존해한 지점번호카드 발견"), QStringLiteral("엥뵀：")}}},
         QStringLiteral("새로운 지점 발견"), QStringLiteral("제%1번째 카드"), QStringLiteral("데이터 없슴")},
        {W::Checkpoint, P::Stream, QStringLiteral("리더기번호 발견"),
         {{{T::Person, ry, QStringLiteral("인원카드 발견"), QStringLiteral("카드번호")},
           {T::Event, sj, QStringLiteral("이상발생 카드 번호"), QStringLiteral("카드번호")},
           {T::Checkpoint, dd, QStringLiteral("이미 존재한 카드 발견"), QStringLiteral("엥뵀：")}}},
         QStringLiteral("새로운 지점카드 발견"), QStringLiteral("제%1번째 카드"), QStringLiteral("데이터없슴")},
        {W::Personnel, P::Polled, QStringLiteral("리더기번호발견"),
         {{{T::Person, ry, QStringLiteral("인원카드 발견"), QStringLiteral("인원카드번호")},
           {T::Checkpoint, dd, QStringLiteral("센서번호 발견"), QStringLiteral("번호")},
           {T::Event, sj, QStringLiteral("이미 존재하는 이상발생 카드발견"), QStringLiteral("엥뵀：")}}},
         QStringLiteral("새로운 인원카드 발견"), QStringLiteral("제%1번째 인원카드"), QStringLiteral("데이터없슴")},
        {W::Personnel, P::Stream, QStringLiteral("리더기번호 발견"),
         {{{T::Person, ry, QStringLiteral("이미 존재하는 인원카드 발견"), QStringLiteral("카드번호")},
           {T::Checkpoint, dd, QStringLiteral("센서번호 발견"), QStringLiteral("번호")},
           {T::Event, sj, QStringLiteral("이미 존재하는 이상발생번호 발견"), QStringLiteral("번호")}}},
         QStringLiteral("새로운 인원카드 발견"), QStringLiteral("제%1번째 인원카드"), QStringLiteral("데이터없슴")},
        {W::Event, P::Polled, QStringLiteral("리더기번호 발견"),
         {{{T::Person, ry, QStringLiteral("이미 존재하는 인원카드"), QStringLiteral("카드번호")},
           {T::Checkpoint, dd, QStringLiteral("지점 센서 발견"), QStringLiteral("순번")},
           {T::Event, nh, QStringLiteral("이상상황 카드 발견"), QStringLiteral("엥뵀：")}}},
         QStringLiteral("새로운 이상카드 발견"), QStringLiteral("제%1번째 카드"), QStringLiteral("데이터없슴")},
        {W::Event, P::Stream, QStringLiteral("리더기번호 발견"),
         {{{T::Person, ry, QStringLiteral("인원카드발견됨"), QStringLiteral("카드번호")},
           {T::Checkpoint, dd, QStringLiteral("지점 센서 발견"), QStringLiteral("번호")},
           {T::Event, nh, QStringLiteral("이미 존재하는 이상상황카드"), QStringLiteral("순번")}}},
         QStringLiteral("새로운 이상상황카드 발견"), QStringLiteral("제%1번째 이상상황카드"), QStringLiteral("데이터없슴")},
    };
    return table;
}

const std::vector<ReaderTexts>& ReaderTextTable()
{
    // There is one row per ReaderPath. The display row does not stop on an empty number and has no
    // attribute or type, so insertReader writes only the number and the series for it.
    static const std::vector<ReaderTexts> table = {
        {ReaderPath::Polled, true, QStringLiteral("리더기번호"), QStringLiteral("이미 존재함!"),
         QStringLiteral("리더기번호 발견"), QStringLiteral("명칭을 수정하세요"), QStringLiteral("리더기 속성"),
         QStringLiteral("유형")},
        {ReaderPath::Stream, true, QStringLiteral("본 리더기번호"), QStringLiteral("이미 존재함"),
         QStringLiteral("리더기번호 발견"), QStringLiteral("명칭을 수정하세요"), QStringLiteral("리더기속성"),
         QStringLiteral("유형")},
        {ReaderPath::Display, false, QStringLiteral("본 리더기번호"), QStringLiteral("이미 존재함"),
         QStringLiteral("리더기 번호 발견"), QStringLiteral("속성,명칭을 수정하세요"), std::nullopt, std::nullopt},
    };
    return table;
}

const FrameCardTexts& FrameTexts()
{
    // A single set of texts serves the checkpoint window's display-reader cards.
    static const FrameCardTexts texts {QStringLiteral("센서수량"), QStringLiteral("센서번호"),
                                       QStringLiteral("이미 존해하는 센서번호입니다"),
                                       QStringLiteral("새로운 센서번호 발견"), QStringLiteral("뒤%1蠟엥")};
    return texts;
}

const CardTexts& CardTextsFor(CardWindow window, DownloadPath path)
{
    // A linear search over six rows; the first match wins.
    for (const CardTexts& row : CardTextTable())
        if (row.window == window && row.path == path)
            return row;
    return CardTextTable().front(); // every pair has its row; the table test proves it
}

const ReaderTexts& ReaderTextsFor(ReaderPath path)
{
    for (const ReaderTexts& row : ReaderTextTable())
        if (row.path == path)
            return row;
    // A path with no row falls back to the first row, the polled one.
    return ReaderTextTable().front();
}

CardTable OwnTable(CardWindow window)
{
    // Each window maps to the table of the same kind; the return after the switch only serves
    // values outside the enum.
    switch (window) {
    case CardWindow::Checkpoint: return CardTable::Checkpoint;
    case CardWindow::Personnel: return CardTable::Person;
    case CardWindow::Event: return CardTable::Event;
    }
    return CardTable::Checkpoint;
}

QString TableName(CardTable table)
{
    // findCard splices this name into its SELECT; a value outside the enum gives an empty name.
    switch (table) {
    case CardTable::Person: return QStringLiteral("gtnhry");
    case CardTable::Checkpoint: return QStringLiteral("gtnhdd");
    case CardTable::Event: return QStringLiteral("gtsjsz");
    }
    return {};
}

} // namespace registration
