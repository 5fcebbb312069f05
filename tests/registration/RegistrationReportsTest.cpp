/*
 * Checks, for the Reader, Checkpoint and Personnel windows, that each window's report layout fits
 * its print query and renders into a PDF. For every case, one row is inserted under series '0' and
 * read back through the print query. The row set is checked against the layout's required columns,
 * written to a PDF in a temporary directory, and searched through the extracted text.
 */
#include "platform/ReportPrinter.h"
#include "registration/RegistrationReports.h"
#include "registration/RegistrationWindowSpec.h"
#include "support/PdfText.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using registration::WindowKind;

// Each layout prints its title, date line, sign-off labels and headings, and
// shows the values its window's print query returns, bound by the aliases.
TEST(RegistrationReports, LayoutsPrintTheirWindowsPrintQueries)
{
    // Each case pairs a window kind with one row to insert and the title, headings and values
    // expected in the PDF text.
    struct Case {
        WindowKind kind;
        const char* insert;
        const char* title;
        QStringList headings;
        QStringList values;
    };
    const std::vector<Case> cases = {
        {WindowKind::Reader, "INSERT INTO gtbhsz (bh, bhsx, bhlb, sblb) VALUES ('00A1', '정문용', '자동', '0')",
         "순찰리더기 기록정보", {"리더기번호", "리더기속성", "자동번호편집"}, {"00A1", "정문용", "자동"}},
        {WindowKind::Checkpoint,
         "INSERT INTO gtnhdd (nh, dd, azwz, sblb) VALUES ('0000AB12CD34', '지하주차장', '기둥 B3', '0')",
         "순찰지점 기록정보", {"센서번호", "장소", "설치위치"}, {"0000AB12CD34", "지하주차장", "기둥 B3"}},
        {WindowKind::Personnel,
         "INSERT INTO gtnhry (nh, ry, lxdh, txdz, sblb) VALUES ('000011112222', '김경비', '010-1234', '동관', '0')",
         "인원  기록정보", {"카드번호", "인원", "연락처", "등록일시"}, {"000011112222", "김경비", "010-1234", "동관"}},
    };
    TestEnvironment env;
    auto db = env.open();
    QTemporaryDir dir;
    // All cases share one database, but each writes a different table, so every print query
    // returns exactly one row.
    for (const Case& c : cases) {
        const platform::ReportLayout& layout = *registration::ReportFor(c.kind);
        SCOPED_TRACE(layout.name.toStdString());
        db->exec(QString::fromUtf8(c.insert));
        const auto rows = platform::ReadAll(db, registration::PrintQuery(registration::SpecFor(c.kind), "0"));
        // An empty list means every column the layout binds is present; on failure the returned
        // column names are printed.
        EXPECT_TRUE(platform::MissingReportColumns(layout, rows.columns).isEmpty()) << rows.columns.join(',').toStdString();
        // Stops this case before writing a PDF when the query returned no row or several.
        ASSERT_EQ(rows.rows.size(), 1u);

        const QString pdf = dir.filePath(layout.name + ".pdf");
        ASSERT_TRUE(platform::WriteReportPdf(layout, rows, pdf));
        const QString text = PdfText(pdf);
        // The text extraction does not keep runs of blanks.
        EXPECT_TRUE(text.simplified().contains(QString::fromUtf8(c.title).simplified())) << text.toStdString();
        // The date label is matched with its trailing space, since these labels are not
        // simplified.
        for (const char* label : {"일자: ", "담당자", "중간관리자", "총 책임자"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;
        for (const QString& heading : c.headings + c.values)
            EXPECT_TRUE(text.contains(heading)) << heading.toStdString();
    }
}
