/*
 * Builds the button faces of the plan, plan-line, person and event dialogs. LayOutPlanDialog
 * installs a whole layout on the dialog, with the frame on the left and a button column on the
 * right. MakeEntryDialogButtons only makes the two buttons and a row, which the caller must place
 * itself. In both, cancel is wired to reject, while OK is left for the caller to connect.
 */
#include "display/plans/PlanDialogFace.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace displayplans {

QPushButton* LayOutPlanDialog(QDialog* dialog, QWidget* frame, const QString& okCaption,
                              const QString& cancelCaption, const QString& note)
{
    auto* confirm = new QPushButton(okCaption, dialog);
    confirm->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(cancelCaption, dialog);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto* noteLabel = new QLabel(note, dialog);
    noteLabel->setObjectName(QStringLiteral("Note"));
    noteLabel->setStyleSheet(QStringLiteral("color: red"));
    noteLabel->setWordWrap(true);
    // The dialog closes with a Rejected result, and nothing the dialog would write on OK runs.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    buttons->addWidget(noteLabel);
    // The trailing stretch keeps the buttons and the note at the top of the column.
    buttons->addStretch();
    // Constructing the layout on the dialog makes it the dialog's top-level layout, so the dialog
    // must not have one already.
    auto* layout = new QHBoxLayout(dialog);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    return confirm;
}

EntryDialogButtons MakeEntryDialogButtons(QDialog* dialog, const QString& okCaption, const QString& cancelCaption)
{
    auto* ok = new QPushButton(okCaption, dialog);
    ok->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(cancelCaption, dialog);
    cancel->setObjectName(QStringLiteral("Command2"));
    // Push buttons in a QDialog are auto-default, so Enter in a box would press one; with both
    // off, Enter presses neither.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The row has no parent until the caller adds it to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return {ok, cancel, row};
}

} // namespace displayplans
