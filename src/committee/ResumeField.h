#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QScrollArea;
class QLineEdit;
class QPlainTextEdit;

namespace committee {

// One labelled field of the summary forms: a white box on a soft shadow holding a purple icon and
// the text, an amber outline while focused, a red one while an error shows, the error under it.
// One line (a line edit) or several (a plain text edit).
class ResumeField : public QWidget {
    Q_OBJECT
public:
    ResumeField(const QString& label, const QString& hint, const QString& icon, int lines = 1,
                QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setErrorText(const QString& error);
    QString errorText() const;
    QString label() const { return m_label; }

    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_multi; }

signals:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();

    QString m_label;
    QFrame* m_box = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    QLabel* m_error = nullptr;
};

// The frame of both summary forms: the purple bar with the title and the close button "Fermer"
// (which closes the dialog without a result), then `body` scrolling under it.
void buildResumeFormFrame(QFrame* form, const QString& title, QWidget* body);

} // namespace committee
