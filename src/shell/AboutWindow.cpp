#include "shell/AboutWindow.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmGy"));
    setWindowTitle(QStringLiteral("관하여"));
    // Fixed size, no close box: it closes through its button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);

    auto* name = new QLabel(QStringLiteral("순찰기계관리시스템"), this);
    name->setObjectName(QStringLiteral("Label1"));
    // The family is requested by name; where it is not installed, Qt substitutes another font.
    name->setFont(QFont(QStringLiteral("궁서"), 18));
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto* version = new QLabel(QStringLiteral("Version A1.0"), this);
    version->setObjectName(QStringLiteral("Label2"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* notice = new QLabel(QStringLiteral("이 프로그램은 저작권법의 보호를 받습니다.\n"
                                             "무단 복제 및 배포를 금합니다."),
                              this);
    notice->setObjectName(QStringLiteral("Label3"));
    notice->setAlignment(Qt::AlignCenter);
    layout->addWidget(notice);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto* ok = new QPushButton(QStringLiteral("확인"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    // SetFixedSize pins the dialog to the layout's size hint, so the user cannot resize it, and it
    // follows the labels' text and font.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
