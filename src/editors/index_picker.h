#pragma once
// frmIndex: the rows of a definition list or of the map report. Not modal; it stays open across
// edits until Done. Enter is Edit (or Warp), Esc is Done; the filter box narrows the rows to
// those whose number or name holds its text.
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace halvora {

class IndexPicker : public QDialog {
    Q_OBJECT
public:
    explicit IndexPicker(QWidget* parent = nullptr);

    // A list message: new rows (row k is record k + 1), the first selected, the filter cleared.
    void setRows(const QString& okCaption, const QStringList& rows);
    // The record number of the selected row; 0 when no row is selected.
    int selectedNumber() const;
    void setFilter(const QString& text);
    // Rewrites the row of record `number`.
    void setRowText(int number, const QString& text);

signals:
    // Edit (or Warp) on the row of this record.
    void edit(int number);
    // Done, Esc or the window's close.
    void finishedPicking();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void confirm();
    void applyFilter();

    QLineEdit* txtFilter_;
    QListWidget* lstIndex_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
};

} // namespace halvora
