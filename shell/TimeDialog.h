#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;

// Time...: an instant typed as ISO 8601 with its zone. OK takes only a
// text that reads as one; otherwise the dialog stays and says why.
class TimeDialog : public QDialog {
    Q_OBJECT
public:
    TimeDialog(const QString& shown, QWidget* parent);
    std::string Time() const;

    void accept() override;

private:
    QLineEdit* m_box;
    QLabel* m_why;
};
