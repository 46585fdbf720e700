#include "committee/ResumeCulteCards.h"

#include "committee/ResumeCulteLook.h"

#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/StaggeredColumn.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace committee {

namespace theme = core::theme;
using core::theme::kPoppins;
using core::ui::plainLabel;

namespace {

QWidget* resumeInfoRow(const QString& icon, const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("infoRow"));
    row->setAccessibleName(label + QLatin1Char(' ') + value);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(10);
    auto* glyph = new QLabel(row);
    glyph->setPixmap(theme::iconPixmap(icon, 20, theme::kPurpleDark, row->devicePixelRatioF()));
    line->addWidget(glyph, 0, Qt::AlignTop);
    // The label in bold, a blank, then the value as it came; the value wraps as every card value, a
    // word longer than the line breaking where the card ends.
    auto* head = plainLabel(label, theme::font(kPoppins, 15, QFont::Bold), theme::kGrey800, row);
    line->addWidget(head, 0, Qt::AlignTop);
    auto* text = core::ui::wrappingLabel(value, theme::font(kPoppins, 15), theme::kGrey800, row);
    text->setObjectName(QStringLiteral("infoValue"));
    line->addWidget(text, 1);
    return row;
}

// A text of at most `lines` lines, the last one ending in an ellipsis when the text goes on.
class ResumeClampedText : public QWidget {
public:
    ResumeClampedText(const QString& text, int lines, const QFont& font, const QColor& color, QWidget* parent)
        : QWidget(parent), m_text(text), m_lines(lines), m_color(color)
    {
        setFont(font);
        setObjectName(QStringLiteral("cardResume"));
        setAccessibleName(text);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QString text() const { return m_text; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return int(shownLines(width).size()) * fontMetrics().lineSpacing();
    }
    QSize sizeHint() const override { return {200, heightForWidth(width() > 0 ? width() : 600)}; }
    // The lines as painted at `width`.
    QStringList shownLines(int width) const
    {
        // The text's own line breaks start new lines, as in the form and the report.
        QString text = m_text;
        text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        text.replace(QLatin1Char('\r'), QChar::LineSeparator);
        QStringList shown;
        QTextLayout layout(text, font());
        // A word longer than the line breaks where the card ends.
        layout.setTextOption(core::ui::cardValueWrap());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString piece = text.mid(line.textStart(), line.textLength());
            const bool broken = piece.endsWith(QChar::LineSeparator);
            if (broken)
                piece.chop(1);
            if (shown.size() == m_lines - 1) {
                // The last line: the rest of this paragraph, ending in an ellipsis when more follows.
                QString rest = text.mid(line.textStart());
                const qsizetype end = rest.indexOf(QChar::LineSeparator);
                if (end >= 0) {
                    const bool more = end + 1 < rest.size();
                    rest.truncate(end);
                    if (more)
                        rest.append(QChar(0x2026));
                }
                shown.append(fontMetrics().elidedText(rest, Qt::ElideRight, width));
                break;
            }
            shown.append(piece);
        }
        layout.endLayout();
        return shown;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(m_color);
        int y = fontMetrics().ascent();
        for (const QString& line : shownLines(width())) {
            painter.drawText(0, y, line);
            y += fontMetrics().lineSpacing();
        }
    }

private:
    QString m_text;
    int m_lines;
    QColor m_color;
};

} // namespace

ResumeCulteCards::ResumeCulteCards(Action onEdit, Action onDelete, QWidget* parent)
    : QWidget(parent), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("resumesScroll"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = core::ui::transparentScrollArea(QStringLiteral("resumesArea"), this);
    m_cards = new core::ui::StaggeredColumn(0);
    m_cards->setObjectName(QStringLiteral("resumeCards"));
    m_cards->setMargins(20, 20, 20);
    scroll->setWidget(m_cards);
    column->addWidget(scroll);
}

void ResumeCulteCards::setResumes(const QList<ResumeCulte>& resumes)
{
    QList<QWidget*> cards;
    for (const ResumeCulte& resume : resumes)
        cards.append(_buildResumeCard(resume, m_cards));
    m_cards->setCards(cards);
}

QWidget* ResumeCulteCards::_buildResumeCard(const ResumeCulte& resume, QWidget* parent)
{
    core::ui::CardLook look;
    look.radius = 20;
    look.blur = 16;
    look.shadowOffset = QPoint(0, 8);
    look.shadowColor = theme::blackAt(40);
    auto* card = new core::ui::ElevatedCard(look, 24, parent);
    card->setObjectName(QStringLiteral("resumeCard"));
    card->setCardInsets({6, 0, 6, 12});
    card->setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(card->contentsMargins() + card->contentMargins());
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    static const QLocale french(QLocale::French, QLocale::France);
    const QString heading = resume.date_culte
                                ? french.toString(*resume.date_culte, QStringLiteral("dddd dd MMMM"))
                                : resume.dateText();
    auto* date = plainLabel(heading, theme::font(kPoppins, 18, QFont::Bold), theme::kPurpleDark, card);
    date->setObjectName(QStringLiteral("cardDate"));
    top->addWidget(date, 1);
    // The chip takes no more than its day's width, and what is left beside the date when the day
    // is longer: it then ends with "…".
    auto* jour =
        core::ui::elidedLabel(resume.jour, theme::font(kPoppins, 14, QFont::Bold), theme::kAmber, card);
    jour->setObjectName(QStringLiteral("cardJour"));
    constexpr int kChipPadding = 12;
    jour->setMaximumWidth(jour->fontMetrics().horizontalAdvance(resume.jour) + 2 * kChipPadding + 2);
    // A style sheet replaces the palette's text colour: the amber is repeated in it.
    jour->setStyleSheet(
        theme::sheet(QStringLiteral("color: %1; background: rgba($amber, 51); border-radius: 15px;"
                                    " padding: 4px %2px;"))
            .arg(theme::kAmber.name())
            .arg(kChipPadding));
    // Tall enough for its 15 px corners: a style sheet drops corners larger than half the height.
    jour->setFixedHeight(32);
    top->addWidget(jour, 0, Qt::AlignVCenter);
    column->addLayout(top);

    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(core::ui::textColourStyle(theme::kDivider));
    column->addWidget(divider);

    column->addWidget(
        resumeInfoRow(QStringLiteral("person"), QStringLiteral("Dirigeant"), resume.dirigeant, card));
    column->addWidget(
        resumeInfoRow(QStringLiteral("mic"), QStringLiteral("Prédicateur"), resume.predicateur, card));
    column->addWidget(resumeInfoRow(QStringLiteral("book"), QStringLiteral("Passage Biblique"),
                                    resume.passage_biliques, card));
    column->addWidget(
        resumeInfoRow(QStringLiteral("lightbulb"), QStringLiteral("Thème"), resume.theme, card));

    column->addWidget(
        plainLabel(QStringLiteral("Résumé:"), theme::font(kPoppins, 16, QFont::Bold), theme::kGrey800, card));
    auto* text =
        new ResumeClampedText(resume.resumer, 5, theme::font(kPoppins, 15), theme::kSecondaryText, card);
    column->addWidget(text);

    // A click on the card tells which service it is; its details button does the same for the
    // keyboard and a screen reader.
    const QString details = QStringLiteral("Détails du culte du ") + resume.dateText();
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* info = core::ui::roundIconButton(QStringLiteral("info_outline"), theme::kPurpleDark,
                                           QStringLiteral("Détails du culte"), card);
    info->setObjectName(QStringLiteral("detailsResume"));
    // The actions of a card are told apart from the other cards' by the service it shows: its day,
    // then its theme, preacher and leader, so that two services of one day read apart.
    QStringList said{resume.dateText()};
    for (const QString& part : {resume.theme, resume.predicateur, resume.dirigeant})
        if (!part.trimmed().isEmpty())
            said.append(part.trimmed());
    const QString service = said.join(QStringLiteral(", "));
    info->setAccessibleDescription(service);
    connect(info, &QToolButton::clicked, this,
            [this, details] { core::ui::showSnackbar(this, core::ui::plainSnackbar(details)); });
    actions->addWidget(info);
    if (resume.ID_RESUME_CULTE) {
        auto* edit = core::ui::roundIconButton(QStringLiteral("edit"), theme::kPurpleDark,
                                               QStringLiteral("Modifier le résumé"), card);
        edit->setObjectName(QStringLiteral("modifierResume"));
        edit->setAccessibleDescription(service);
        connect(edit, &QToolButton::clicked, this, [this, resume] { m_onEdit(resume); });
        actions->addWidget(edit);
        auto* remove = core::ui::roundIconButton(QStringLiteral("delete"), core::theme::kRedBright,
                                                 QStringLiteral("Supprimer le résumé"), card);
        remove->setObjectName(QStringLiteral("supprimerResume"));
        remove->setAccessibleDescription(service);
        connect(remove, &QToolButton::clicked, this, [this, resume] { m_onDelete(resume); });
        actions->addWidget(remove);
    }
    column->addLayout(actions);
    card->installEventFilter(this);
    card->setProperty("details", details);
    return card;
}

bool ResumeCulteCards::eventFilter(QObject* watched, QEvent* event)
{
    const QVariant details = watched->property("details");
    if (event->type() == QEvent::MouseButtonRelease && details.isValid()) {
        core::ui::showSnackbar(this, core::ui::plainSnackbar(details.toString()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace committee
