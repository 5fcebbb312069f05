#pragma once

#include <QDialog>

// The about box.
class FrmGy : public QDialog {
    Q_OBJECT
public:
    explicit FrmGy(QWidget* parent = nullptr);
};
