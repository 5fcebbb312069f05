#include "platform/ReportPrinter.h"
#include "registration/RegistrationReports.h"
#include "support/PdfText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::QueryRows;
using platform::ReportLayout;

namespace {

struct LayoutCase {
    const ReportLayout& (*layout)();
    const char* title;
    QStringList headings;
    QStringList columns; // the print query's aliases
};

} // namespace

// Each layout prints its title, date line, sign-off labels and headings, and
// shows each row's values under the query aliases, blanks included.
TEST(RegistrationReports, LayoutsShowTitleHeadingsAndTheirColumns)
{
    const std::vector<LayoutCase> cases = {
        {&RegistrationReports::DReBanghao, "순찰리더기 기록정보",
         {"리더기번호", "리더기속성", "자동번호편집"}, {"리더기번호", "리더기 속성", "자동번호편집"}},
        {&RegistrationReports::DReDidian, "순찰지점 기록정보",
         {"센서번호", "장소", "설치위치"}, {"센서번호", "장소", "설치위치"}},
        {&RegistrationReports::DReRenyuan, "인원  기록정보",
         {"카드번호", "인원", "연락처", "등록일시"}, {"카드번호", "인원", "연락처", "등록일시"}},
    };
    QTemporaryDir dir;
    for (const LayoutCase& c : cases) {
        const ReportLayout& layout = c.layout();
        SCOPED_TRACE(layout.name.toStdString());
        EXPECT_TRUE(platform::MissingReportColumns(layout, c.columns).isEmpty());
        QueryRows rows;
        rows.columns = c.columns;
        QVariantList row;
        for (int i = 0; i < c.columns.size(); ++i)
            row << QStringLiteral("V%1X").arg(i);
        rows.rows.push_back(row);

        const QString pdf = dir.filePath(layout.name + ".pdf");
        ASSERT_TRUE(platform::WriteReportPdf(layout, rows, pdf));
        const QString text = PdfText(pdf);
        // The text extraction does not keep runs of blanks.
        EXPECT_TRUE(text.simplified().contains(QString::fromUtf8(c.title).simplified())) << text.toStdString();
        for (const char* label : {"일자: ", "담당자", "중간관리자", "총 책임자"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;
        for (const QString& heading : c.headings)
            EXPECT_TRUE(text.contains(heading)) << heading.toStdString();
        for (const QVariant& value : row)
            EXPECT_TRUE(text.contains(value.toString()));
    }
}
