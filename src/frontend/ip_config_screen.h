#pragma once
// frmIpConfig: edits the server address in config.ini. The new address takes effect at the
// next start of the program; the secure-connection box at once.
#include "screen.h"

class QCheckBox;
class QLineEdit;

namespace halvora {

class IpConfigScreen : public Screen {
    Q_OBJECT
public:
    // The fields start with the values of the configuration file at configPath.
    explicit IpConfigScreen(const QString& configPath, QWidget* parent = nullptr);

    // Checks both fields, then writes them exactly as typed and emits saved().
    void confirm();

signals:
    void saved();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString configPath_;
    QLineEdit* txtIP_;
    QLineEdit* txtPort_;
    QCheckBox* chkTLS_; // kept in our own section, beside the address
};

} // namespace halvora
