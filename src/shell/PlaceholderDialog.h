#pragma once

#include <QDialog>

// Stands in for a window whose subsystem is not built yet: its caption and a
// close button.
class PlaceholderDialog : public QDialog {
    Q_OBJECT
public:
    PlaceholderDialog(const QString& caption, QWidget* parent);
};
