/*
 * Shows an attendance sheet: it loads the youths of the session's church, lets the user tick those
 * present, and sends the ticked names with a date and an activity type. Loading fills the full
 * list, the filtered list and a map from name to tick; the search narrows only the filtered list,
 * and the map keeps the ticks. The loading, saving and error state is turned into the visible view
 * by one drawing method, so state is set first and drawn afterwards. Submitting checks the fields,
 * then the ticks, sends the sheet, and clears it only on success.
 */
#include "youth/FichePresenceScreen.h"

#include "core/backend/ReplyReader.h"
#include "youth/ActivityApi.h"
#include "youth/ActivityParts.h"

#include "core/AppContext.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/session/ChurchName.h"
#include "core/session/SessionStore.h"
#include "core/ui/AlertCard.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LoadView.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

namespace {

} // namespace

// Builds the card from top to bottom: inputs, count line, list area, submit area. The first load
// comes last because it draws at once, and drawing already uses the count, the list area, the
// rows, the search field and the submit area.
FichePresenceScreen::FichePresenceScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FichePresenceScreen"));
    // The youths ticked are the user's choice: leaving the sheet asks before it drops them.
    core::ui::holdsInputWhile(this, [this] { return m_checkedCount > 0; });
    QVBoxLayout* column = fullPageCard(this, QStringLiteral("Fiche de Présence"), QSize(750, 850));
    QWidget* card = column->parentWidget();

    auto* inputs = new QFrame(card);
    inputs->setObjectName(QStringLiteral("inputsCard"));
    inputs->setStyleSheet(QStringLiteral("#inputsCard { background: %1; border-radius: 12px; }")
                              .arg(theme::kSurfaceContainerLow.name()));
    auto* inputColumn = new QVBoxLayout(inputs);
    inputColumn->setContentsMargins(16, 16, 16, 16);
    inputColumn->setSpacing(12);
    inputColumn->addWidget(core::ui::plainLabel(QStringLiteral("Enregistrer la présence aux activités"),
                                                theme::font(theme::kPoppins, 17, QFont::DemiBold),
                                                theme::kOnSurface, inputs));
    auto* pair = new QHBoxLayout;
    pair->setSpacing(12);
    m_dateField = activityField(QStringLiteral("Date de l'activité"), QStringLiteral("calendar_today"),
                                QString(), inputs);
    m_dateField->setObjectName(QStringLiteral("dateField"));
    // The picker opens on the day already chosen, or on today while there is none, and its options
    // are built anew through this lambda.
    auto* date = new core::ui::DateField(m_dateField->edit(), m_dateField, [this] {
        core::ui::DatePickerOptions options;
        options.initialDate = m_date.value_or(QDate::currentDate());
        options.firstDate = QDate(2000, 1, 1);
        // Every picker reaches 2101-01-01, as all date pickers of the program do, so that dates far
        // ahead can be chosen.
        options.lastDate = QDate(2101, 1, 1);
        options.helpText = QStringLiteral("Sélectionner la date de l'activité");
        options.confirmText = QStringLiteral("Confirmer");
        return options;
    });
    // m_date is the value that validation and sending read; the field's text is only its display.
    // Both must change together, as they do here and in resetSheet().
    connect(date, &core::ui::DateField::picked, this, [this](const QDate& day) {
        m_date = day;
        m_dateField->setText(core::format::wireDate(day));
    });
    m_typeField =
        activityField(QStringLiteral("Type d'activité"), QStringLiteral("category"), QString(), inputs);
    m_typeField->setObjectName(QStringLiteral("typeField"));
    pair->addWidget(m_dateField, 1);
    pair->addWidget(m_typeField, 1);
    inputColumn->addLayout(pair);
    m_searchField = activityField(QStringLiteral("Rechercher un jeune"), QStringLiteral("search"),
                                  QStringLiteral("Tapez le nom ou le prénom"), inputs);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    // Each change of the text filters again, including a change made by code unless the edit's
    // signals are blocked.
    connect(m_searchField->edit(), &QLineEdit::textChanged, this, &FichePresenceScreen::_filterJeunes);
    inputColumn->addWidget(m_searchField);
    column->addWidget(inputs);

    m_count = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 15, QFont::Medium),
                                   theme::kOnSurface, card);
    m_count->setObjectName(QStringLiteral("countLine"));
    column->addWidget(m_count);

    core::ui::LoadViewLook areaLook = activityLoadLook(theme::font(theme::kPoppins, 15), theme::kError);
    areaLook.failureIconSize = 48;
    areaLook.failureIconColor = theme::kError;
    areaLook.failureStretched = false;
    areaLook.retryButton = core::ui::retryIconButton({.background = theme::kDeepPurple, .minimumHeight = 38});
    m_area = new core::ui::LoadView(areaLook, card);
    // A retry goes straight to the fetch and uses the church name already read at construction.
    connect(m_area, &core::ui::LoadView::retryRequested, this, &FichePresenceScreen::_fetchJeunes);
    m_emptyView = new QWidget(m_area);
    auto* emptyColumn = new QVBoxLayout(m_emptyView);
    auto* emptyIcon = new QLabel(m_emptyView);
    emptyIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("person_off"), 56, theme::kGrey500, devicePixelRatioF()));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignCenter);
    m_emptyTitle = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 16, QFont::Medium),
                                        theme::kGrey700, m_emptyView);
    m_emptyTitle->setObjectName(QStringLiteral("emptyMessage"));
    emptyColumn->addWidget(m_emptyTitle, 0, Qt::AlignCenter);
    m_emptyHint =
        core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 14), theme::kGrey600, m_emptyView);
    m_emptyHint->setObjectName(QStringLiteral("emptyHint"));
    emptyColumn->addWidget(m_emptyHint, 0, Qt::AlignCenter);
    auto* scroll = new QScrollArea(m_area);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(350);
    m_listView = scroll;
    auto* rowsHolder = new QWidget;
    m_rows = new QVBoxLayout(rowsHolder);
    m_rows->setContentsMargins(4, 4, 4, 4);
    m_rows->setSpacing(2);
    // The stretch stays the last item of the layout: it pushes the rows to the top, and render()
    // counts on it when it clears and refills them.
    m_rows->addStretch(1);
    scroll->setWidget(rowsHolder);
    m_area->setEmpty(m_emptyView);
    m_area->setContent(m_listView);
    // "(0 / 0)" beside a failure or a missing church would read as a church without youths.
    m_area->addSummary(m_count);
    m_area->setMinimumHeight(260);
    m_area->setMaximumHeight(360);
    column->addWidget(m_area, 1);

    m_submitArea = new QStackedWidget(card);
    core::ui::IconTextLook submitLook;
    submitLook.background = theme::kDeepPurple;
    submitLook.minimumHeight = 48;
    m_submit = core::ui::iconTextButton(QStringLiteral("Valider la présence"), QStringLiteral("check"),
                                        submitLook, m_submitArea);
    m_submit->setObjectName(QStringLiteral("submitPresence"));
    connect(m_submit, &QPushButton::clicked, this, &FichePresenceScreen::_submitPresence);
    // The order of these two pages matters: render() selects index 0 for the button and index 1
    // for the progress ring.
    m_submitArea->addWidget(m_submit);
    m_submitArea->addWidget(new core::ui::CircularProgress(theme::kDeepPurple, 4, 36, m_submitArea));
    m_submitArea->setFixedHeight(52);
    column->addWidget(m_submitArea);

    _loadEgliseLocaleAndFetchJeunes();
}

QString FichePresenceScreen::shownView() const
{
    return activityShownView(m_area, m_emptyView);
}

QStringList FichePresenceScreen::shownNames() const
{
    QStringList names;
    return m_filtered;
}

// Walks m_order, not the filtered list, so a youth ticked and then hidden by a search is still
// counted and sent. The names come out once each, in the order they were loaded.
QStringList FichePresenceScreen::checkedNames() const
{
    QStringList names;
    for (const QString& name : m_order) {
        if (m_present.value(name))
            names.append(name);
    }
    return names;
}

QString FichePresenceScreen::countText() const
{
    return m_count->text();
}

void FichePresenceScreen::_loadEgliseLocaleAndFetchJeunes()
{
    m_church = core::SessionChurch::current().name();
    _fetchJeunes();
}

// Starts a load and draws the loading state at once; the reply then replaces the lists or sets the
// error. Without a church no request is made and the error is drawn directly.
void FichePresenceScreen::_fetchJeunes()
{
    if (!m_church) {
        // Moving the ticket on here too makes the reply of an earlier load, if one is still
        // pending, count as outdated.
        ++m_loadTicket;
        m_loading = false;
        m_error = QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");
        render();
        return;
    }
    const quint64 ticket = ++m_loadTicket;
    m_loading = true;
    m_error.reset();
    render();
    activities::listAttendanceYouths(
        *m_church, this, [this, ticket](const core::Outcome<QStringList>& outcome) {
            // Only the newest load may change the page. If load 1 is still pending when load 2
            // starts, m_loadTicket is 2, and the reply carrying ticket 1 is dropped even when it
            // arrives last.
            if (ticket != m_loadTicket)
                return;
            m_loading = false;
            if (outcome) {
                QStringList order;
                QHash<QString, bool> present;
                for (const QString& name : outcome.value()) {
                    // The name is the key of a tick, so a repeated name gets one entry. For A, B,
                    // A the order becomes A, B with two unticked entries, while m_jeunes keeps the
                    // three rows.
                    if (!present.contains(name)) {
                        order.append(name);
                        present.insert(name, false);
                    }
                }
                // A successful load replaces the ticks as well: each name starts unticked. A
                // failed one leaves the former lists and ticks as they were and only sets m_error.
                m_jeunes = outcome.value();
                m_order = order;
                m_present = present;
                m_filtered = m_jeunes;
            } else {
                static const core::FailureTexts texts{
                    .general = QStringLiteral("Erreur inconnue lors du chargement des jeunes."),
                    .messageForm = core::MessageForm::AnyValue,
                    .status =
                        [](const core::Problem&) {
                            return QStringLiteral("Erreur de connexion au serveur (lister_jeunes).");
                        },
                    .otherwise =
                        [](const core::Problem&) {
                            return QStringLiteral("Impossible de se connecter au serveur (lister_jeunes).");
                        },
                };
                m_error = texts.text(outcome.problem());
            }
            render();
        });
}

// Keeps the names that contain the typed text anywhere, ignoring case and outer spaces: " Awa "
// searches for "awa". An empty query is contained in every name, so clearing the field brings the
// whole list back.
void FichePresenceScreen::_filterJeunes()
{
    const QString query = m_searchField->text().trimmed().toLower();
    m_filtered.clear();
    for (const QString& name : m_jeunes) {
        if (name.toLower().contains(query))
            m_filtered.append(name);
    }
    render();
}

// Recounts from the tick map instead of adding or subtracting, so the figure can't drift. With 12
// loaded rows and 3 names ticked the line ends in "(3 / 12)". The same count decides whether
// leaving the page asks first.
void FichePresenceScreen::_updateCheckedCount()
{
    m_checkedCount = int(checkedNames().size());
    m_count->setText(
        QStringLiteral("Marquez les jeunes présents : (%1 / %2)").arg(m_checkedCount).arg(m_jeunes.size()));
}

// Records a tick, refreshes the count and brings the boxes in line without rebuilding the rows. A
// name that was not loaded is ignored, so the map gains no entry that m_order lacks.
void FichePresenceScreen::setPresent(const QString& name, bool present)
{
    if (!m_present.contains(name))
        return;
    m_present[name] = present;
    _updateCheckedCount();
    for (QCheckBox* box : m_listView->findChildren<QCheckBox*>(QStringLiteral("presenceCheck"))) {
        // Rows with the same name share one tick, so the others follow the one just clicked, which
        // already has the right state and is skipped. The blocker keeps setChecked() from emitting
        // toggled and calling this method again.
        if (box->text() == name && box->isChecked() != present) {
            const QSignalBlocker quiet(box);
            box->setChecked(present);
        }
    }
}

// Draws the current state, the first match winning: busy, error, empty, then rows. The error is
// tested before the empty list because a failed first load also leaves no names, and would
// otherwise read as a church without youths.
void FichePresenceScreen::render()
{
    _updateCheckedCount();
    m_submitArea->setCurrentIndex(m_loading || m_saving ? 1 : 0);
    if (m_loading || m_saving) {
        m_area->showLoading();
        return;
    }
    if (m_error) {
        if (m_church)
            m_area->showFailure(*m_error);
        else
            m_area->showMissingChurch(*m_error);
        return;
    }
    if (m_filtered.isEmpty()) {
        const bool searching = !m_searchField->text().isEmpty();
        m_emptyTitle->setText(searching ? QStringLiteral("Aucun jeune ne correspond à votre recherche.")
                                        : QStringLiteral("Aucun jeune trouvé pour cette église."));
        m_emptyHint->setText(searching ? QStringLiteral("Vérifiez l'orthographe ou essayez un autre terme.")
                                       : QStringLiteral("Vérifiez l'orthographe ou ajoutez des jeunes."));
        m_area->showEmpty();
        return;
    }
    // Stops at one item so that the final stretch survives. takeAt() hands the layout item to the
    // caller, hence the delete; the widget goes separately, through the event loop.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    QWidget* holder = m_rows->parentWidget();
    for (int i = 0; i < m_filtered.size(); ++i) {
        const QString name = m_filtered.at(i);
        // The name is shown as it is: QCheckBox never reads markup.
        auto* box = new QCheckBox(name, holder);
        box->setObjectName(QStringLiteral("presenceCheck"));
        box->setFont(theme::font(theme::kPoppins, 15));
        // The tick is restored from the map before the signal is connected, so building a row does
        // not run setPresent().
        box->setChecked(m_present.value(name));
        connect(box, &QCheckBox::toggled, this, [this, name](bool checked) { setPresent(name, checked); });
        m_rows->insertWidget(i, box);
    }
    m_area->showContent();
}

void FichePresenceScreen::_showResultDialog(const QString& title, const QString& message, const QColor& color)
{
    core::ui::AlertSpec alert;
    alert.title = title;
    alert.titleFont = theme::font(theme::kPoppins, 20, QFont::Bold);
    alert.titleColor = color;
    // The icon follows from the colour passed in, so a caller picks both at once: kOrange gives
    // "warning", and a colour other than these three gives "info".
    alert.titleIcon = color == theme::kGreen    ? QStringLiteral("check")
                      : color == theme::kRed    ? QStringLiteral("error")
                      : color == theme::kOrange ? QStringLiteral("warning")
                                                : QStringLiteral("info");
    alert.titleIconColor = color;
    alert.message = message;
    alert.messageFont = theme::font(theme::kPoppins, 15);
    core::ui::AlertAction ok;
    ok.label = QStringLiteral("OK");
    ok.result = true;
    ok.font = theme::font(theme::kPoppins, 14, QFont::Medium);
    ok.objectName = QStringLiteral("resultOk");
    alert.actions = {ok};
    core::ui::showAlert(this, alert);
}

// Empties the fields and ticks after a successful save but keeps the loaded youths, so the next
// sheet can be filled without another request.
void FichePresenceScreen::resetSheet()
{
    m_typeField->setText(QString());
    m_dateField->setText(QString());
    m_date.reset();
    for (const QString& name : m_order)
        m_present[name] = false;
    // With its signals blocked, clearing the text does not start _filterJeunes(); the full list is
    // restored below and drawn once.
    m_searchField->edit()->blockSignals(true);
    m_searchField->setText(QString());
    m_searchField->edit()->blockSignals(false);
    m_filtered = m_jeunes;
    render();
}

void FichePresenceScreen::_submitPresence()
{
    if (m_loading || m_saving)
        return;
    // These checks also guard the dereferences of m_date and m_church in the call below, so they
    // must stay ahead of it.
    if (!m_date || m_typeField->text().isEmpty() || !m_church) {
        _showResultDialog(QStringLiteral("Champs manquants"),
                          QStringLiteral("Veuillez remplir la date, le type d'activité et l'église locale."),
                          theme::kOrange);
        return;
    }
    const QStringList presents = checkedNames();
    if (presents.isEmpty()) {
        _showResultDialog(QStringLiteral("Aucun jeune coché"),
                          QStringLiteral("Veuillez cocher au moins un jeune présent."), theme::kOrange);
        return;
    }
    // Set before drawing, so that the ring replaces the button and the list while the request
    // runs; the test at the top turns away a second submission meanwhile.
    m_saving = true;
    render();
    activities::saveAttendance(
        core::format::wireDate(*m_date), m_typeField->text(), *m_church, presents, this,
        [this](const core::Outcome<Verdict>& outcome) {
            // Cleared before either outcome is handled, because both end in render(), which would
            // otherwise go on showing the loading view.
            m_saving = false;
            if (outcome) {
                _showResultDialog(
                    QStringLiteral("Succès"),
                    outcome.value().message.value_or(QStringLiteral("Présence enregistrée avec succès!")),
                    theme::kGreen);
                resetSheet();
                return;
            }
            // The dialog's title says what failed, its text why. The list of sheets is read again
            // whenever this page closes.
            static const core::FailureTexts titles{
                .status = [](const core::Problem&) { return QStringLiteral("Erreur Serveur"); },
                .refused = [](const core::Problem&) { return QStringLiteral("Erreur"); },
                .otherwise = [](const core::Problem&) { return QStringLiteral("Erreur Réseau"); },
            };
            static const core::FailureTexts texts{
                .general = QStringLiteral("Échec de l'enregistrement de la présence."),
                .messageForm = core::MessageForm::TextOnly,
                .status =
                    [](const core::Problem& p) {
                        return QStringLiteral("Erreur de serveur: ") + p.statusText();
                    },
                .otherwise =
                    [](const core::Problem& p) {
                        return QStringLiteral("Impossible de se connecter au serveur: ") +
                               core::problemCause(p);
                    },
                .write = true,
            };
            // The date, type and ticks are left alone on failure, so the user can submit the same
            // sheet again.
            _showResultDialog(titles.text(outcome.problem()), texts.text(outcome.problem()), theme::kRed);
            render();
        });
}

} // namespace youth
