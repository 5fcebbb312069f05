#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

// The login window: the program's first window, shown again after a logout.
// Cancelling or closing it ends the program.
class LoginWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Load();
    void CheckLogin();

    QComboBox* m_role = nullptr;
    QLineEdit* m_password = nullptr;
    bool m_loggedIn = false;
};
