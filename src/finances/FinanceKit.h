#pragma once

// The pieces the finance pages share: their form field, their date filter field, their header band
// and their floating buttons. Only this family uses them.

#include "core/pdf/Report.h"
#include "core/platform/Printer.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace core::ui {
class DateField;
class FieldBox;
class LoadView;
struct DatePickerOptions;
} // namespace core::ui

namespace finances {

// A form field: its label above a white rounded box holding an icon, an optional prefix ("FCFA ")
// and the input; the error line under it shows only while an error text is set. The icon leads the
// box unless the field puts it at the end.
class FinanceField : public QWidget {
    Q_OBJECT
public:
    // `lines` above 1 makes a multi-line text box. `edit`, when given, is the line edit to use (an
    // amount field); the field takes it over.
    FinanceField(const QString& label, const QString& icon, const QColor& accent, QWidget* parent,
                 QLineEdit* edit = nullptr, int lines = 1);

    QLineEdit* edit() const { return m_edit; }
    QPlainTextEdit* textArea() const { return m_area; }
    QString text() const;
    void setText(const QString& text);
    QString label() const { return m_label; }
    void setPrefix(const QString& prefix);
    // Moves the icon behind the input, at the box's far end.
    void setIconAtEnd();
    // The label's colour, for a field on a dark band.
    void setLabelColor(const QColor& colour);
    void setHint(const QString& hint);
    // Makes it a date field: filled by the date picker alone, which a click on the box, Return or
    // Space opens with the `options` of that moment.
    core::ui::DateField* makeDateField(std::function<core::ui::DatePickerOptions()> options);

    void setErrorText(const QString& error);
    QString errorText() const;

private:
    QString m_label;
    QLineEdit* m_edit = nullptr;
    QPlainTextEdit* m_area = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_prefix = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_error = nullptr;
    core::ui::FieldBox* m_box = nullptr;
};

// The dark band on top of a finance page: its title centred, a refresh button on the right (the
// refresh gesture of a touch screen; F5 does the same), rounded lower corners. setHeight lets the
// page fold it from its full height down to the toolbar's as the list scrolls.
class FinanceHeader : public QWidget {
    Q_OBJECT
public:
    FinanceHeader(const QString& title, const QColor& from, const QColor& to, int fullHeight,
                  QWidget* parent);
    QToolButton* refreshButton() const { return m_refresh; }
    QLabel* titleLabel() const { return m_title; }
    // Folds the band by `scrolled` pixels, never below the toolbar's 56.
    void foldBy(int scrolled);
    // Two large, faint icons in the band's corners, behind the title: `topLeft` rises from the
    // upper left corner, `bottomRight` sinks into the lower right one.
    void setDecorations(const QString& topLeft, const QString& bottomRight);

signals:
    void refreshRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_from;
    QColor m_to;
    int m_fullHeight;
    QString m_topLeftIcon;
    QString m_bottomRightIcon;
    QLabel* m_title = nullptr;
    QToolButton* m_refresh = nullptr;
};

// The load view of a finance list: a ring in `accent`, the failure text in red with "Réessayer".
core::ui::LoadView* financeLoadView(const QColor& accent, const QString& name, QWidget* parent);
// The thin grey line under a card's top row.
QFrame* financeDivider(QWidget* parent);

// Hands a report to the print dialog; `done` runs once the dialog has closed.
void printFinanceReport(QWidget* anyWidget, const core::pdf::Report& report, core::Printer::Done done);

// A printed finance list: `margin` centimetres on every side, `title` as the document's name and as
// its first paragraph, in `titleStyle`.
core::pdf::Report financeReport(const QString& title, qreal margin, const core::pdf::TextStyle& titleStyle);
// A report row of plain texts, each in `style` (none: the table's cell style).
QList<core::pdf::Cell> financeTextCells(const QStringList& texts,
                                        const std::optional<core::pdf::TextStyle>& style = std::nullopt);
// The table of a printed income list and, 20 points under it, its total line in bold on the right.
void appendTableWithTotal(core::pdf::Report& report, const core::pdf::Table& table, const QString& total);

// A rounded filled button with an icon before its text, raised like a floating action button.
QPushButton* financeButton(const QString& text, const QString& icon, const QColor& background,
                           QWidget* parent);

// The date picker of the finance pages, in French, offering the days from `first` to `last` and
// opening on `initial` (none: today); `helpText` over the chosen day and `confirmText` on the button
// that picks, the picker's own when empty.
core::ui::DatePickerOptions financeDateOptions(const QColor& accent, const std::optional<QDate>& initial,
                                               const QDate& first, const QDate& last,
                                               const QString& helpText = QString(),
                                               const QString& confirmText = QString());

} // namespace finances
