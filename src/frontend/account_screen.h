#pragma once
// frmNewAccount, frmDeleteAccount and frmLogin: a name, a password, Connect and Cancel.
// Connect runs the screen's checks and emits confirmed() only when the request may go out.
#include "screen.h"

class QLineEdit;

namespace halvora {

class AccountScreen : public Screen {
    Q_OBJECT
public:
    enum class Kind { NewAccount, DeleteAccount, Login };
    explicit AccountScreen(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QString name() const;     // as typed
    QString password() const; // as typed
    void setName(const QString& name);

    // The checks of Connect (and of Enter in either field).
    void confirm();

signals:
    void confirmed();

protected:
    void showEvent(QShowEvent* e) override;
    // The password never waits in a hidden screen for the next person; the name stays.
    void hideEvent(QHideEvent* e) override;

private:
    Kind kind_;
    QLineEdit* txtName_;
    QLineEdit* txtPassword_;
    bool maskRead_ = false;
};

// True when every character of the name lies in codes 32..126.
bool IsPlainAsciiName(const QString& name);

} // namespace halvora
