/*
 * Builds a dialog that shows its caption both as title and as centred text, with one close button
 * that accepts it.
 */
#include "shell/PlaceholderDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderDialog::PlaceholderDialog(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    // CustomizeWindowHint together with only WindowTitleHint leaves the title bar with no close,
    // minimise or maximise buttons, so the close button is the way to dismiss the dialog with the
    // mouse.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto* close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close);
    resize(360, 160);
}
