/*
 * Builds a captioned input box with an error line under it, and the frame that holds such a form.
 * A field wraps either a single-line or a multi-line editor, chosen once in the constructor; the
 * other methods test m_line to find which one exists. Focus changes and setErrorText() both end in
 * restyle(), which works out the border anew from the error text and the focus.
 */
#include "committee/ResumeField.h"

#include "core/ui/Controls.h"
#include "core/ui/MultiLineField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace committee {

namespace theme = core::theme;

ResumeField::ResumeField(const QString& label, const QString& hint, const QString& icon, int lines,
                         QWidget* parent)
    : QWidget(parent), m_label(label)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = core::ui::plainLabel(label, theme::font(theme::kPoppins, 13, QFont::Medium),
                                         theme::kPurpleDark, this);
    column->addWidget(caption);

    m_box = new QFrame(this);
    m_box->setObjectName(QStringLiteral("resumeFieldBox"));
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(15, 8, 15, 8);
    row->setSpacing(10);
    auto* glyph = new QLabel(m_box);
    glyph->setPixmap(theme::iconPixmap(icon, 22, theme::kPurpleDark, devicePixelRatioF()));
    // Beside several lines the icon stays level with the first one; beside a single line it is
    // centred.
    row->addWidget(glyph, 0, lines > 1 ? Qt::AlignTop : Qt::AlignVCenter);
    const QString textStyle =
        QStringLiteral("background: transparent; border: none; color: %1;").arg(theme::kGrey800.name());
    if (lines > 1) {
        m_multi = new core::ui::MultiLineField(label, hint, m_box);
        m_multi->setFont(theme::font(theme::kPoppins, 16));
        m_multi->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(textStyle));
        // The height is fixed from the font set just above, so the font must come first. With a
        // line spacing of 24 px, 4 lines give 24 * 4 + 12 = 108 px.
        m_multi->setFixedHeight(QFontMetrics(m_multi->font()).lineSpacing() * lines + 12);
        // The box, not the editor, draws the focus border, so the editor's focus events are
        // watched from here.
        m_multi->installEventFilter(this);
        // The signal of QPlainTextEdit carries no text, unlike that of QLineEdit, so the text is
        // read back and sent along.
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] { emit textChanged(text()); });
        row->addWidget(m_multi, 1);
    } else {
        m_line = new QLineEdit(m_box);
        m_line->setPlaceholderText(hint);
        m_line->setFont(theme::font(theme::kPoppins, 16));
        m_line->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(textStyle));
        m_line->setMinimumHeight(36);
        m_line->setAccessibleName(label);
        m_line->installEventFilter(this);
        connect(m_line, &QLineEdit::textChanged, this, &ResumeField::textChanged);
        row->addWidget(m_line, 1);
    }
    // The hint's colour goes through the palette, as the style sheets above set only the colour of
    // typed text.
    QPalette pal = palette();
    pal.setColor(QPalette::PlaceholderText, theme::kGrey400);
    (m_line ? static_cast<QWidget*>(m_line) : m_multi)->setPalette(pal);
    column->addWidget(m_box);

    m_error = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 12), theme::kFailure, this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    // Comes last because it reads the error label and the editor and styles the box, all of which
    // must exist by then.
    restyle();
}

QString ResumeField::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

// The editor's own change signal is passed on, so a text set from code reaches the listeners of
// textChanged as typing does.
void ResumeField::setText(const QString& text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
}

// An empty text clears the error: the label is hidden and the border goes back to what the focus
// asks for.
void ResumeField::setErrorText(const QString& error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    restyle();
}

QString ResumeField::errorText() const
{
    return m_error->text();
}

// Qt has already moved the focus when these events arrive, so hasFocus() in restyle() gives the
// new state. The event is not consumed, and the editor still handles it.
bool ResumeField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        restyle();
    return QWidget::eventFilter(watched, event);
}

void ResumeField::restyle()
{
    const QWidget* editor = m_line ? static_cast<QWidget*>(m_line) : m_multi;
    QString border = QStringLiteral("none");
    // An error outranks the focus: a field in error keeps its red border while it is being edited.
    if (!m_error->text().isEmpty())
        border = QStringLiteral("2px solid %1").arg(theme::kRedBright.name());
    else if (editor->hasFocus())
        border = QStringLiteral("2px solid %1").arg(theme::kAmber.name());
    // The selector names the box, so the border does not spread to the icon and the editor inside
    // it. Without error or focus only a faint 3 px line is drawn along the bottom; otherwise the
    // bottom takes the same 2 px border as the other sides.
    m_box->setStyleSheet(QStringLiteral("QFrame#resumeFieldBox { background: white; border-radius: 12px;"
                                        " border: %1; border-bottom: %2; }")
                             .arg(border, border == QLatin1String("none")
                                              ? theme::sheet(QStringLiteral("3px solid rgba($black, 13)"))
                                              : border));
}

void buildResumeFormFrame(QFrame* form, const QString& title, QWidget* body)
{
    // Within the 400 to 700 by 500 to 750 the dialog allows: as large as a 1200 by 800 window shows
    // well, and no taller than an 800 by 600 one holds, the fields scrolling.
    form->setMinimumSize(600, 500);
    form->setMaximumSize(700, 750);
    // The selector is made from the form's object name, which the caller must therefore set before
    // this call; a name changed later would no longer match the rule.
    form->setStyleSheet(
        theme::sheet(QStringLiteral("QFrame#%1 { background: $grey50; border-radius: 15px; }"))
            .arg(form->objectName()));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(form);
    bar->setObjectName(QStringLiteral("formBar"));
    bar->setStyleSheet(QStringLiteral("QWidget#formBar { background: %1; border-top-left-radius: 15px;"
                                      " border-top-right-radius: 15px; }")
                           .arg(theme::kPurpleDark.name()));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 12, 12);
    row->addWidget(core::ui::plainLabel(title, theme::font(theme::kPoppins, 20, QFont::Bold), Qt::white, bar),
                   1);
    QToolButton* close =
        core::ui::roundIconButton(QStringLiteral("close"), Qt::white, QStringLiteral("Fermer"), bar);
    close->setObjectName(QStringLiteral("fermerButton"));
    // The dialog is looked up at the click, so the form can be built before it is placed in one;
    // outside a dialog the button does nothing. With the form as context, the connection ends when
    // the form is destroyed.
    QObject::connect(close, &QToolButton::clicked, form, [form] {
        if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(form))
            dialog->finish();
    });
    row->addWidget(close);
    column->addWidget(bar);
    auto* scroll = new QScrollArea(form);
    // The body follows the width of the view and scrolls once it needs more height than is left
    // under the bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // See-through, so that the form's rounded lower corners show.
    scroll->setStyleSheet(core::ui::transparentScrollAreaStyle() + core::ui::thinScrollBarStyle());
    // The scroll area takes ownership of the body, so the caller must not delete it separately.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

} // namespace committee
