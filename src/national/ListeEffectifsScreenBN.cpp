/*
 * Shows the worship head counts of one church, optionally for one day, chosen in the bar at the
 * top. The church list is loaded first; when it arrives a church may be preselected and the counts
 * are asked for. Changing the church or the day, retrying and the shortcut all lead to
 * _fetchEffectifs(). The methods do not switch pages themselves: they set the loading flag, the
 * error text and the records, then call refresh(), which derives the page from them. Both kinds of
 * request share one ticket holder, so a newer request replaces an older one of either kind.
 */
#include "national/ListeEffectifsScreenBN.h"

#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/format/IsoDateTime.h"
#include "core/format/PlainText.h"
#include "core/session/ChurchName.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/PickerField.h"
#include "core/ui/Theme.h"
#include "national/ChurchNames.h"
#include "national/ChurchPicker.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

namespace {

// Keeps the date field's clear button inside the field at its end.
class AttendanceClearPlace : public QObject {
public:
    // The field is the parent, so this object lives as long as the field it watches and nobody
    // else has to delete it.
    AttendanceClearPlace(QLineEdit* field, QToolButton* clear)
        : QObject(field), m_field(field), m_clear(clear)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The button follows the size of the field: in a field of 200 by 40, the 28-pixel button
        // goes to x = 200 - 28 - 4 = 168 and y = (40 - 28) / 2 = 6.
        if (event->type() == QEvent::Resize)
            m_clear->move(m_field->width() - m_clear->width() - 4,
                          (m_field->height() - m_clear->height()) / 2);
        // Returning false lets the field handle the event as usual.
        return false;
    }

private:
    QLineEdit* m_field;
    QToolButton* m_clear;
};

// Builds one column of a record's card: tinted icon, label and count. The value comes as text, so
// the placeholder of a missing count is shown like a number.
QWidget* attendanceDetail(const QString& label, const QString& value, const QString& icon,
                          const QColor& colour, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* circle = new QLabel(box);
    circle->setFixedSize(44, 44);
    circle->setAlignment(Qt::AlignCenter);
    // A radius of 22 is half of the fixed 44 pixels, which makes the square label a circle.
    circle->setStyleSheet(QStringLiteral("background: %1; border-radius: 22px;")
                              .arg(core::ui::cssColour(theme::withOpacity(colour, 0.15))));
    circle->setPixmap(theme::iconPixmap(icon, 24, colour, parent->devicePixelRatioF()));
    column->addWidget(circle, 0, Qt::AlignHCenter);
    column->addWidget(
        core::ui::plainLabel(label, theme::font(theme::kPoppins, 13), theme::kSecondaryText, box), 0,
        Qt::AlignHCenter);
    QLabel* shown = core::ui::plainLabel(value, theme::font(theme::kPoppins, 16, QFont::Bold), colour, box);
    shown->setObjectName(QStringLiteral("attendanceCount"));
    column->addWidget(shown, 0, Qt::AlignHCenter);
    return box;
}

// Texts for a church list that fails to load. Line faults and unreadable replies are set between
// the same lead and tail, while a bad status has a sentence of its own.
const core::FailureTexts& churchNamesFailureTexts()
{
    // Static, so that the captureless lambdas below can use them after this function has returned.
    static const QString lead = QStringLiteral("Impossible de charger les églises: ");
    static const QString tail = QStringLiteral(". Vérifiez le format JSON.");
    static const core::FailureTexts texts{
        .general = QStringLiteral("Réponse API des églises invalide ou vide."),
        .messageForm = core::MessageForm::TextOnly,
        .transport =
            [](const core::Problem& p) {
                return core::format::joined({lead, core::failureWords(p), tail});
            },
        .status =
            [](const core::Problem& p) {
                return QStringLiteral("Échec du chargement des églises. Statut: ") + p.statusText() +
                       QStringLiteral(".");
            },
        .otherwise =
            [](const core::Problem& p) {
                return core::format::joined({lead, p.description, tail});
            },
    };
    return texts;
}

// Texts for head counts that fail to load. The connection sentence has a second use: refresh()
// looks for part of its wording to choose the icon, so rewording it here changes the icon unless
// the search is changed too.
const core::FailureTexts& attendanceFailureTexts()
{
    static const core::FailureTexts texts{
        .general = QStringLiteral("Aucun effectif trouvé pour les critères sélectionnés."),
        .messageForm = core::MessageForm::TextOnly,
        .connection =
            [](const core::Problem&) {
                return QStringLiteral("Votre connexion est inactive. Veuillez vérifier votre réseau.");
            },
        .protocol =
            [](const core::Problem&) {
                return QStringLiteral("Impossible de contacter le serveur. Vérifiez l'URL de l'API.");
            },
        .transport =
            [](const core::Problem& p) {
                return QStringLiteral("Une erreur inattendue est survenue: ") + core::failureWords(p);
            },
        .status =
            [](const core::Problem& p) {
                return QStringLiteral("Erreur du serveur: ") + p.statusText() +
                       QStringLiteral(". Veuillez réessayer.");
            },
        .otherwise =
            [](const core::Problem&) {
                return QStringLiteral("Erreur de décodage des données reçues. Veuillez réessayer.");
            },
    };
    return texts;
}

} // namespace

ListeEffectifsScreenBN::ListeEffectifsScreenBN(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeEffectifsScreenBN"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageBar(QStringLiteral("Effectifs des Cultes"), theme::kDeepPurple, true, this);
    auto* band = new QHBoxLayout;
    band->setSpacing(12);
    m_dateField = new QLineEdit(bar);
    m_dateField->setObjectName(QStringLiteral("dateField"));
    m_dateField->setPlaceholderText(QStringLiteral("Date"));
    m_dateField->setAccessibleName(QStringLiteral("Date"));
    // The options come from a function, so the chosen day and today's date are read when the field
    // asks for them and not fixed when the page is built.
    auto* date = new core::ui::DateField(m_dateField, nullptr, [this] {
        const QDate today = QDate::currentDate();
        core::ui::DatePickerOptions options;
        options.initialDate = m_selectedDate.value_or(today);
        // The range starts on 1 January five years back and ends today: during 2024 it begins on 1
        // January 2019, and no future day is offered.
        options.firstDate = QDate(today.year() - 5, 1, 1);
        options.lastDate = today;
        options.primary = theme::kDeepPurple;
        return options;
    });
    connect(date, &core::ui::DateField::picked, this, [this](const QDate& day) { setDay(day); });
    date->addIcon(theme::icon(QStringLiteral("calendar_today"), 18, theme::kDeepPurple),
                  QLineEdit::LeadingPosition, QStringLiteral("Choisir la date"));
    m_dateField->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border-radius: 8px; padding: 6px; }"));
    m_clearDate = new QToolButton(m_dateField);
    m_clearDate->setObjectName(QStringLiteral("clearDate"));
    m_clearDate->setToolTip(QStringLiteral("Effacer la date"));
    m_clearDate->setAccessibleName(QStringLiteral("Effacer la date"));
    m_clearDate->setCursor(Qt::PointingHandCursor);
    m_clearDate->setIcon(theme::icon(QStringLiteral("clear"), 20, theme::kRed));
    m_clearDate->setIconSize(QSize(20, 20));
    m_clearDate->setFixedSize(28, 28);
    m_clearDate->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // Reserves the button's width at the right end, so that the date does not run under it.
    m_dateField->setTextMargins(0, 0, m_clearDate->width(), 0);
    // Clearing goes through setDay() like a pick does, so it also reloads the counts, now without
    // a day.
    connect(m_clearDate, &QToolButton::clicked, this, [this] { setDay(std::nullopt); });
    // No pointer is kept, as the field owns the new object.
    new AttendanceClearPlace(m_dateField, m_clearDate);
    // The two boxes share the band equally.
    band->addWidget(m_dateField, 1);
    m_picker = new ChurchPicker(bar);
    m_picker->setPlaceholderText(QStringLiteral("Église locale"));
    // The repeat flag is ignored: picking the church already shown loads its counts again.
    connect(m_picker, &ChurchPicker::churchChosen, this,
            [this](const QString& name, bool) { chooseChurch(name); });
    // The horizontal policy lets the picker grow to its share of the band; the vertical one is
    // kept as it was.
    m_picker->setSizePolicy(QSizePolicy::Expanding, m_picker->sizePolicy().verticalPolicy());
    band->addWidget(m_picker, 1);
    bar->column()->addLayout(band);
    column->addWidget(bar);

    core::ui::LoadViewLook bodyLook = listFailureLook(theme::kDeepPurple, theme::kGrey800);
    bodyLook.ringColor = theme::kDeepPurple;
    m_body = new core::ui::LoadView(bodyLook, this);
    // Retry has one target even after the church list itself failed, because _fetchEffectifs()
    // turns to the list when it has none.
    connect(m_body, &core::ui::LoadView::retryRequested, this, &ListeEffectifsScreenBN::_fetchEffectifs);

    QPushButton* other = actionButton(QStringLiteral("Rechercher d'autres effectifs"),
                                      QStringLiteral("search"), theme::kDeepPurple, nullptr);
    other->setObjectName(QStringLiteral("otherCountsButton"));
    // Removes the day and keeps the church, so the search widens to that church's counts without a
    // date.
    connect(other, &QPushButton::clicked, this, [this] { setDay(std::nullopt); });
    core::ui::EmptyStateLook look;
    look.icon = QStringLiteral("people");
    QFont italic = theme::font(theme::kPoppins, 16);
    italic.setItalic(true);
    look.font = italic;
    look.textColor = theme::kSecondaryText;
    m_body->setEmpty(core::ui::emptyStateView(
        look, QStringLiteral("Aucun effectif n'a été enregistré pour cette date ou église."), other, m_body));

    auto* scroll = new QScrollArea(m_body);
    scroll->setAccessibleName(QStringLiteral("Effectifs des Cultes"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Has no parent yet; setWidget() below hands it to the scroll area, which then owns it.
    m_cards = new QWidget;
    m_cards->setObjectName(QStringLiteral("attendanceCards"));
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(16, 12, 16, 12);
    m_cardColumn->setSpacing(10);
    // This stretch keeps the cards at the top when they are few. refresh() relies on it being the
    // last item, both when it removes cards and when it inserts them.
    m_cardColumn->addStretch(1);
    scroll->setWidget(m_cards);
    m_body->setContent(scroll);
    m_fade = new Fade(m_cards, 500, true, 0.0);
    column->addWidget(m_body, 1);
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // Limits the shortcut to the time when the focus is inside this page.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &ListeEffectifsScreenBN::_fetchEffectifs);

    // Comes after the fields, the body and the card column are made, since refresh() uses them
    // all.
    refresh();
    // The request waits for the event loop, so it starts after construction.
    QTimer::singleShot(0, this, &ListeEffectifsScreenBN::_fetchEglisesLocales);
}

QString ListeEffectifsScreenBN::dateText() const
{
    return m_dateField->text();
}

// Loads the church names, preselects one if possible and goes on to the counts. It ends on an
// error text when the list fails or is empty.
void ListeEffectifsScreenBN::_fetchEglisesLocales()
{
    // The ring while the church list loads: no "no records" text before anything was asked.
    m_isLoading = true;
    m_errorMessage.clear();
    refresh();
    // The same holder gives tickets for the counts, so a list request started now also makes an
    // awaited reply with counts out of date.
    const quint64 ticket = m_request.start();
    api::getEglisesLocales(this, [this, ticket](const core::Outcome<QStringList>& names) {
        // A reply whose ticket no longer holds is dropped before it can change any state.
        if (!m_request.finish(ticket))
            return;
        if (names) {
            m_eglisesLocales = names.value();
            if (!m_eglisesLocales.isEmpty()) {
                // The session's text serves to find a church in the list; the result may be none,
                // and then _fetchEffectifs() asks the user to choose.
                m_selectedEgliseLocale =
                    pickChurch(m_eglisesLocales, core::SessionChurch::current().sessionText());
                m_picker->setChurches(m_eglisesLocales, m_selectedEgliseLocale);
                // The loading flag is still set here. _fetchEffectifs() either keeps it for its
                // own request or clears it, which is why this path skips the end of the function.
                _fetchEffectifs();
                return;
            }
            // The list stays empty in this case, so a retry loads it again instead of asking for
            // counts.
            m_errorMessage = QStringLiteral("Aucune église locale trouvée.");
        } else {
            m_errorMessage = churchNamesFailureTexts().text(names.problem());
        }
        // Reached by the empty list and by the failure; both have set an error text, which
        // refresh() now shows.
        m_isLoading = false;
        refresh();
    });
}

void ListeEffectifsScreenBN::chooseChurch(const QString& name)
{
    m_selectedEgliseLocale = name;
    _fetchEffectifs();
}

// Sets or clears the day and reloads. The field's text is written first, because the refresh()
// inside the fetch shows or hides the clear button according to that text.
void ListeEffectifsScreenBN::setDay(const std::optional<QDate>& day)
{
    m_selectedDate = day;
    m_dateField->setText(day ? core::format::frenchDate(*day) : QString());
    _fetchEffectifs();
}

// Asks for the counts of the chosen church and day. Without a church it makes no such request: it
// loads the church list if there is none, or else asks for a choice.
void ListeEffectifsScreenBN::_fetchEffectifs()
{
    // Old records go at once, so none of them can pass for the result of the new choice if the
    // request fails.
    m_effectifs.clear();
    if (!m_selectedEgliseLocale || m_selectedEgliseLocale->isEmpty()) {
        // A church is only ever one of the list: the session names the bureau itself, never a church.
        // Without the list, "Réessayer" (or any reload) asks for it again.
        if (m_eglisesLocales.isEmpty()) {
            // The two methods cannot call each other endlessly: the list loader comes back here
            // only with a list that is not empty.
            _fetchEglisesLocales();
            return;
        }
        // Drops the request that may be under way, so that its reply does not replace the message
        // set below.
        m_request.cancel();
        m_isLoading = false;
        m_errorMessage = QStringLiteral("Veuillez sélectionner une église locale.");
        refresh();
        return;
    }
    m_isLoading = true;
    m_errorMessage.clear();
    refresh();
    // Each call takes a new ticket, so when churches or days are changed quickly the counts shown
    // belong to the last choice.
    const quint64 ticket = m_request.start();
    // The church is copied out of the optional, which the check above has shown to be set; a
    // missing day is passed as an empty text.
    api::effectifsCulte(
        *m_selectedEgliseLocale, m_selectedDate ? core::format::wireDate(*m_selectedDate) : QString(), this,
        [this, ticket] { return m_request.finish(ticket); },
        [this](const core::Outcome<QList<Effectif>>& effectifs) {
            m_isLoading = false;
            // A success with no records leaves the error text empty, which makes refresh() show
            // the empty page and not a failure.
            if (effectifs) {
                m_effectifs = effectifs.value();
            } else {
                m_errorMessage = attendanceFailureTexts().text(effectifs.problem());
            }
            refresh();
            // Plays after refresh() and under the same conditions that made it show the list, so
            // the other pages appear without a fade.
            if (m_errorMessage.isEmpty() && !m_effectifs.isEmpty())
                m_fade->play();
        });
}

QString ListeEffectifsScreenBN::state() const
{
    // Indexed by the page on show, so the order must stay that of the pages in LoadView.
    static const QString names[] = {QStringLiteral("loading"), QStringLiteral("error"),
                                    QStringLiteral("empty"), QStringLiteral("list")};
    return names[m_body->currentIndex()];
}

// Derives the page from the state, in a fixed order: loading hides everything, then an error text,
// then the lack of records, and last the list. Any method that changes this state has to call it
// afterwards.
void ListeEffectifsScreenBN::refresh()
{
    // Done before the early returns, so the button is right on whichever page follows.
    m_clearDate->setVisible(!m_dateField->text().isEmpty());
    if (m_isLoading) {
        m_body->showLoading();
        return;
    }
    if (!m_errorMessage.isEmpty()) {
        // The icon is chosen from the words of the message, because the problem itself is not
        // kept. A lost connection while loading counts has the searched words; the other messages
        // set on this page get the cloud.
        m_errorIconName = m_errorMessage.contains(QStringLiteral("connexion est inactive"))
                              ? QStringLiteral("wifi_off")
                              : QStringLiteral("cloud_off");
        showListFailure(m_body, m_errorIconName, m_errorMessage);
        return;
    }
    if (m_effectifs.isEmpty()) {
        m_body->showEmpty();
        return;
    }
    // Removes the old cards from the front until the stretch alone is left: with three cards the
    // count goes from 4 to 1. takeAt() gives up the layout item without deleting its widget, so
    // both are deleted here.
    while (m_cardColumn->count() > 1) {
        QLayoutItem* item = m_cardColumn->takeAt(0);
        delete item->widget();
        delete item;
    }
    // Inserting before the last item keeps the records in their order above the stretch: the first
    // card goes to index 0 and the second to index 1.
    for (const Effectif& record : std::as_const(m_effectifs))
        m_cardColumn->insertWidget(m_cardColumn->count() - 1, _buildEffectifItem(record));
    m_body->showContent();
}

// Builds the card of one record: day and church on top, a dividing line, then the four counts side
// by side. The texts were settled when the record was read, so nothing is checked or formatted
// here.
QWidget* ListeEffectifsScreenBN::_buildEffectifItem(const Effectif& record)
{
    // Created without a parent; adding it to the card column makes it a child of the cards'
    // widget.
    auto* card = new core::ui::ElevatedCard(core::ui::CardLook(), 6);
    card->setObjectName(QStringLiteral("attendanceCard"));
    auto* column = new QVBoxLayout(card);
    // The padding is added to the margins the card already has, which setting plain numbers would
    // replace.
    column->setContentsMargins(card->contentsMargins() + QMargins(14, 12, 14, 12));
    auto* top = new QHBoxLayout;
    auto* mark = new QLabel(card);
    mark->setPixmap(
        theme::iconPixmap(QStringLiteral("calendar_today"), 20, theme::kDeepPurple, devicePixelRatioF()));
    top->addWidget(mark);
    QLabel* day = core::ui::plainLabel(record.day, theme::font(theme::kPoppins, 15, QFont::Bold),
                                       theme::kGrey900, card);
    day->setObjectName(QStringLiteral("attendanceDay"));
    top->addWidget(day, 1);
    QLabel* church = core::ui::plainLabel(record.eglise_locale, theme::font(theme::kPoppins, 12),
                                          theme::kDeepPurple, card);
    church->setObjectName(QStringLiteral("attendanceChurch"));
    // The border is appended to the label's own sheet, since setStyleSheet() replaces the whole
    // text and would drop what was there.
    church->setStyleSheet(church->styleSheet() +
                          QStringLiteral("border: 1px solid %1; border-radius: 6px; padding: 2px 8px;")
                              .arg(theme::kDeepPurple100.name()));
    top->addWidget(church);
    column->addLayout(top);
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(theme::sheet(QStringLiteral("color: $grey200;")));
    column->addWidget(divider);
    auto* counts = new QHBoxLayout;
    counts->addWidget(attendanceDetail(QStringLiteral("Hommes"), record.hommes, QStringLiteral("male"),
                                       theme::kBlue, card));
    counts->addWidget(attendanceDetail(QStringLiteral("Femmes"), record.femmes, QStringLiteral("female"),
                                       theme::kPink, card));
    counts->addWidget(attendanceDetail(QStringLiteral("Enfants"), record.enfants,
                                       QStringLiteral("child_care"), theme::kOrange, card));
    counts->addWidget(attendanceDetail(QStringLiteral("Visiteurs"), record.visiteurs,
                                       QStringLiteral("person_outline"), theme::kGreen, card));
    column->addLayout(counts);
    return card;
}

} // namespace national
