/*
 * Replays the records of the query another window left in the program state. They show in a
 * read-only table with five fixed columns, filled once in the constructor, beside a close key.
 * rows() reads the cell texts back row by row, in column order.
 */
#include "map/FrmDtys.h"

#include "shell/ProgramState.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The fields the replay reads from each row of the records query.
const QStringList ReplayFields = {QStringLiteral("인원"), QStringLiteral("장소"), QStringLiteral("순찰시간"),
                                  QStringLiteral("센서번호"), QStringLiteral("리더기 속성")};

} // namespace

FrmDtys::FrmDtys(QWidget* parent)
    : platform::FixedDialog(parent)
{
    setObjectName(QStringLiteral("FrmDtys"));
    setWindowTitle(QStringLiteral("전자지도 시범"));
    OpenDatabase();

    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("ReplayRecords"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns come from ReplayFields, matching the headings and the fill loop.
    m_list->setColumnCount(static_cast<int>(ReplayFields.size()));
    m_list->setHorizontalHeaderLabels(ReplayFields);
    m_list->horizontalHeader()->setStretchLastSection(true);

    platform::QueryRows result;
    try {
        // The query runs only with a connection set and non-blank SQL; a database error leaves the
        // list empty.
        if (Program().DbConnection && !Program().HandOverQuery.sql.trimmed().isEmpty())
            result = platform::ReadAll(Program().DbConnection, Program().HandOverQuery);
    } catch (const platform::DbError&) {
        result = {};
    }
    m_list->setRowCount(static_cast<int>(result.rows.size()));
    for (int column = 0; column < ReplayFields.size(); ++column) {
        // Each shown column is found by name in the result; a name the query lacks gives -1 and
        // fills that column with empty cells.
        const int source = static_cast<int>(result.columns.indexOf(ReplayFields[column]));
        for (int row = 0; row < static_cast<int>(result.rows.size()); ++row)
            m_list->setItem(row, column,
                            new QTableWidgetItem(source < 0 ? QString() : result.rows[static_cast<size_t>(row)].value(source).toString()));
    }

    auto* close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("CloseReplay"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(720, 480);
}

QList<QStringList> FrmDtys::rows() const
{
    QList<QStringList> rows;
    for (int row = 0; row < m_list->rowCount(); ++row) {
        QStringList fields;
        // Every cell got an item in the constructor, so item() returns one for each position.
        for (int column = 0; column < m_list->columnCount(); ++column)
            fields << m_list->item(row, column)->text();
        rows << fields;
    }
    return rows;
}
