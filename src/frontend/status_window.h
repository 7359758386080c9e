#pragma once
// frmSendGetData: the small window that says what the client is doing. Esc or closing it
// ends the program (cancelled()).
#include "screen.h"

class QLabel;

namespace halvora {

class StatusWindow : public Screen {
    Q_OBJECT
public:
    explicit StatusWindow(QWidget* parent = nullptr);
    void SetStatusText(const QString& text);
    QString statusText() const;

private:
    QLabel* lblStatus_;
};

} // namespace halvora
