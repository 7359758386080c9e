/*
 * A window with one status label whose text callers replace through SetStatusText. The label is
 * fixed at 420 x 48 and wraps its words, so the window keeps its size whatever the text.
 */
#include "status_window.h"
#include "menu_texts.h"
#include "style.h"
#include <QLabel>
#include <QVBoxLayout>

namespace halvora {

StatusWindow::StatusWindow(QWidget* parent)
    : Screen("frmSendGetData", text::StatusCaption, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    lblStatus_ = MakeLabel(text::StatusInitial, "status", this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setAlignment(Qt::AlignCenter);
    lblStatus_->setWordWrap(true);
    lblStatus_->setFixedSize(420, 48);
    layout->addWidget(lblStatus_);
    setFocusPolicy(Qt::StrongFocus); // Esc reaches the window whatever is shown
    fixSize();
}

void StatusWindow::SetStatusText(const QString& text) {
    lblStatus_->setText(text);
}

QString StatusWindow::statusText() const {
    return lblStatus_->text();
}

} // namespace halvora
