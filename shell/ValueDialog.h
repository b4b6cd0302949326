#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;

// A dialog that asks for one value in a box beside its label. OK takes
// only a value `check` finds no fault with; otherwise the dialog stays and
// says why.
class ValueDialog : public QDialog {
    Q_OBJECT
public:
    // The fault in a value, or an empty text when it will do.
    using Check = std::function<QString(const QString& value)>;

    ValueDialog(const QString& title, const QString& label, const QString& shown, Check check,
                QWidget* parent);
    QString Value() const;

    void accept() override;

private:
    QLineEdit* m_box;
    QLabel* m_why;
    Check m_check;
};
