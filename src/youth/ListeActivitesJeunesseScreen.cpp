#include "youth/ListeActivitesJeunesseScreen.h"

#include "youth/ActivitesApi.h"
#include "youth/ActivityParts.h"
#include "youth/SaisieActiviteScreen.h"
#include "youth/YouthUi.h"

#include "core/AppContext.h"
#include "core/backend/Errors.h"
#include "core/backend/Json.h"
#include "core/format/DateText.h"
#include "core/session/ChurchName.h"
#include "core/session/SessionStore.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/DatePicker.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace youth {

namespace theme = core::theme;

namespace {

const QString kActivitiesNoChurch =
    QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");

// A value of an activity as a card shows it: its text form, none when missing or null.
std::optional<QString> activityValue(const QJsonObject& activity, const QString& key)
{
    return core::textForm(activity.value(key));
}

QString activityShown(const std::optional<QString>& value)
{
    return value && !value->isEmpty() ? *value : QStringLiteral("Non spécifié");
}

} // namespace

ListeActivitesJeunesseScreen::ListeActivitesJeunesseScreen(const QString& role, QWidget* parent)
    : QWidget(parent), m_role(role)
{
    setObjectName(QStringLiteral("ListeActivitesJeunesseScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout* bar = activityTitleBar(this, column, QStringLiteral("Activités Jeunesse"));
    const ActivityBarActions actions =
        activityBarActions(bar, QStringLiteral("Réinitialiser les filtres et rafraîchir"));
    actions.add->setObjectName(QStringLiteral("addActivity"));
    connect(actions.add, &QPushButton::clicked, this, &ListeActivitesJeunesseScreen::_showAddActivitePopup);
    connect(actions.refresh, &QToolButton::clicked, this, &ListeActivitesJeunesseScreen::_resetFilters);

    auto* filters = new QWidget(this);
    filters->setMaximumWidth(800);
    auto* filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(16, 16, 16, 8);
    filterRow->setSpacing(12);
    m_startField =
        activityField(QStringLiteral("Date Début"), QStringLiteral("calendar_today"), QString(), filters);
    m_startField->setObjectName(QStringLiteral("startDateField"));
    openOnClick(m_startField, [this] { _selectDate(true); });
    m_endField =
        activityField(QStringLiteral("Date Fin"), QStringLiteral("calendar_today"), QString(), filters);
    m_endField->setObjectName(QStringLiteral("endDateField"));
    openOnClick(m_endField, [this] { _selectDate(false); });
    filterRow->addWidget(m_startField, 1);
    filterRow->addWidget(m_endField, 1);
    auto* filterHolder = new QHBoxLayout;
    filterHolder->addStretch(1);
    filterHolder->addWidget(filters, 100);
    filterHolder->addStretch(1);
    column->addLayout(filterHolder);

    core::ui::LoadViewLook bodyLook =
        activityLoadLook(theme::font(theme::kPoppins, 16, QFont::Bold), theme::kRed);
    bodyLook.failureIconShown = false;
    bodyLook.retryShown = false;
    m_body = new core::ui::LoadView(bodyLook, this);
    m_emptyView = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(m_emptyView);
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel(m_emptyView);
    emptyIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("event"), 80, theme::kGrey500, devicePixelRatioF()));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignCenter);
    auto* emptyText =
        core::ui::plainLabel(QStringLiteral("Aucune activité jeunesse trouvée."),
                             theme::font(theme::kPoppins, 18, QFont::Medium), theme::kGrey700, m_emptyView);
    emptyText->setObjectName(QStringLiteral("emptyMessage"));
    emptyColumn->addWidget(emptyText, 0, Qt::AlignCenter);
    auto* emptyHint = core::ui::plainLabel(QStringLiteral("Utilisez les filtres de date."),
                                           theme::font(theme::kPoppins, 14), theme::kGrey600, m_emptyView);
    emptyHint->setObjectName(QStringLiteral("emptyHint"));
    emptyColumn->addWidget(emptyHint, 0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    QScrollArea* scroll = core::ui::transparentScrollArea(QStringLiteral("listScroll"), m_body);
    m_listView = scroll;
    auto* holder = new QWidget;
    auto* holderRow = new QHBoxLayout(holder);
    holderRow->setContentsMargins(16, 8, 16, 16);
    auto* cardsColumn = new QWidget(holder);
    cardsColumn->setMaximumWidth(800);
    m_cards = new QVBoxLayout(cardsColumn);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(12);
    m_cards->addStretch(1);
    holderRow->addStretch(1);
    holderRow->addWidget(cardsColumn, 100);
    holderRow->addStretch(1);
    scroll->setWidget(holder);
    m_body->setEmpty(m_emptyView);
    m_body->setContent(m_listView);
    column->addWidget(m_body, 1);

    _loadEgliseLocaleAndFetchActivites();
}

QString ListeActivitesJeunesseScreen::shownView() const
{
    return activityShownView(m_body, m_emptyView);
}

void ListeActivitesJeunesseScreen::_loadEgliseLocaleAndFetchActivites()
{
    const std::optional<QString> church = usableSessionChurch();
    if (!church) {
        m_error = kActivitiesNoChurch;
        render();
        return;
    }
    m_church = church;
    _fetchActivitesJeunesse();
}

void ListeActivitesJeunesseScreen::_fetchActivitesJeunesse()
{
    if (!m_church) {
        m_load.cancel();
        m_error = QStringLiteral("Identifiant de l'église locale manquant pour charger les activités.");
        render();
        return;
    }
    const quint64 ticket = m_load.start();
    m_error.reset();
    render();
    const QString debut = m_start ? core::format::wireDate(*m_start) : QString();
    const QString fin = m_end ? core::format::wireDate(*m_end) : QString();
    activites::listerActivites(*m_church, debut, fin, this, [this, ticket](const core::Reply& reply) {
        // Only the latest load is applied (RULINGS F4).
        if (!m_load.finish(ticket))
            return;
        if (!reply.answered()) {
            m_error = QStringLiteral("Impossible de se connecter au serveur.");
        } else if (*reply.status != 200) {
            m_error = QStringLiteral("Erreur de connexion au serveur: ") + QString::number(*reply.status);
        } else {
            try {
                const QJsonObject answer = core::parseJsonObject(reply.body);
                const QJsonValue flag = answer.value(QStringLiteral("success"));
                if (!flag.isBool())
                    throw core::DecodeError(QStringLiteral("success"));
                if (flag.toBool()) {
                    const QJsonValue list = answer.value(QStringLiteral("activites"));
                    if (!list.isUndefined() && !list.isNull() && !list.isArray())
                        throw core::DecodeError(QStringLiteral("activites"));
                    QList<QJsonObject> activities;
                    for (const QJsonValue& item : list.toArray())
                        activities.append(item.toObject());
                    m_activities = activities;
                } else {
                    m_error = core::optText(answer, QStringLiteral("message"))
                                  .value_or(QStringLiteral("Erreur inconnue du serveur."));
                }
            } catch (const core::Error&) {
                m_error = QStringLiteral("Impossible de se connecter au serveur.");
            }
        }
        render();
    });
}

void ListeActivitesJeunesseScreen::render()
{
    if (showActivityState(m_body, m_load.isLoading(), m_error, m_activities.isEmpty()))
        return;
    clearActivityCards(m_cards);
    for (int i = 0; i < m_activities.size(); ++i)
        m_cards->insertWidget(i, buildCard(m_activities.at(i)));
    m_body->showContent();
}

QWidget* ListeActivitesJeunesseScreen::buildCard(const QJsonObject& activity)
{
    const std::optional<QString> type = activityValue(activity, QStringLiteral("type_activite"));
    QVBoxLayout* column = nullptr;
    QWidget* card =
        activityCard(QStringLiteral("activityCard"),
                     type && !type->isEmpty() ? *type : QStringLiteral("Type d'activité non spécifié"),
                     QStringLiteral("activityTitle"), &column);
    const QColor iconColor = theme::kDeepPurple;
    const auto row = [&](const QString& icon, const QString& label, const QString& value) {
        column->addWidget(activityInfoRow(icon, iconColor, label, value, false, card));
    };
    row(QStringLiteral("calendar_today"), QStringLiteral("Date: "),
        activityShown(activityValue(activity, QStringLiteral("date"))));
    row(QStringLiteral("person"), QStringLiteral("Dirigeant: "),
        activityShown(activityValue(activity, QStringLiteral("dirigeant"))));
    const QString hours =
        activityValue(activity, QStringLiteral("heureDebut")).value_or(QStringLiteral("N/A")) +
        QStringLiteral(" - ") +
        activityValue(activity, QStringLiteral("heureFin")).value_or(QStringLiteral("N/A"));
    row(QStringLiteral("access_time"), QStringLiteral("Heure: "), activityShown(hours));
    row(QStringLiteral("group"), QStringLiteral("Participants: "),
        activityShown(activityValue(activity, QStringLiteral("nbre_participant"))));
    row(QStringLiteral("place"), QStringLiteral("Lieu: "),
        activityShown(activityValue(activity, QStringLiteral("lieu"))));

    const std::optional<QString> resume = activityValue(activity, QStringLiteral("resume"));
    if (resume && !resume->isEmpty()) {
        QWidget* summary = activityInfoRow(QStringLiteral("description"), iconColor,
                                           QStringLiteral("Résumé: "), *resume, true, card);
        summary->setObjectName(QStringLiteral("summaryRow"));
        summary->hide();
        core::ui::IconTextLook toggleLook;
        toggleLook.background = Qt::transparent;
        toggleLook.foreground = theme::kDeepPurple;
        toggleLook.padding = QStringLiteral("0 8px");
        toggleLook.greyWhenDisabled = false;
        auto* toggle = core::ui::iconTextButton(QStringLiteral("Afficher le résumé"),
                                                QStringLiteral("expand_more"), toggleLook, card);
        toggle->setObjectName(QStringLiteral("summaryToggle"));
        connect(toggle, &QPushButton::clicked, card, [toggle, summary, toggleLook] {
            const bool show = summary->isHidden();
            summary->setVisible(show);
            toggle->setText(show ? QStringLiteral("Masquer le résumé")
                                 : QStringLiteral("Afficher le résumé"));
            toggle->setIcon(theme::icon(show ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                                        20, toggleLook.foreground));
        });
        column->addWidget(toggle, 0, Qt::AlignLeft);
        column->addWidget(summary);
    }
    // A record without an id offers no delete (RULINGS F10).
    if (const std::optional<QString> id = activityValue(activity, QStringLiteral("ID_ACTIVITE_JEUNESSE"))) {
        auto* remove = core::ui::roundIconButton(QStringLiteral("delete"), theme::kRed,
                                                 QStringLiteral("Supprimer l'activité"), card);
        remove->setObjectName(QStringLiteral("deleteActivity"));
        connect(remove, &QToolButton::clicked, this, [this, id] { _supprimerActivite(*id); });
        column->addWidget(remove, 0, Qt::AlignRight);
    }
    return card;
}

void ListeActivitesJeunesseScreen::_selectDate(bool start)
{
    core::ui::DatePickerOptions options;
    options.initialDate = QDate::currentDate();
    options.firstDate = QDate(2000, 1, 1);
    // Every picker reaches 2101-01-01 (RULINGS F11).
    options.lastDate = QDate(2101, 1, 1);
    QPointer<ListeActivitesJeunesseScreen> self(this);
    core::ui::showDatePicker(this, options, [self, start](std::optional<QDate> picked) {
        if (!self || !picked)
            return;
        (start ? self->m_start : self->m_end) = *picked;
        (start ? self->m_startField : self->m_endField)->setText(core::format::wireDate(*picked));
        self->_fetchActivitesJeunesse();
    });
}

void ListeActivitesJeunesseScreen::_resetFilters()
{
    m_start.reset();
    m_end.reset();
    m_startField->setText(QString());
    m_endField->setText(QString());
    _fetchActivitesJeunesse();
}

void ListeActivitesJeunesseScreen::_supprimerActivite(const QString& id)
{
    core::ui::AlertSpec alert;
    alert.title = QStringLiteral("Confirmer la suppression");
    alert.titleFont = theme::font(theme::kPoppins, 20, QFont::DemiBold);
    alert.message = QStringLiteral("Êtes-vous sûr de vouloir supprimer cette activité ?");
    alert.messageFont = theme::font(theme::kPoppins, 14);
    alert.actions = core::ui::deleteConfirmationActions(theme::kRed);
    QPointer<ListeActivitesJeunesseScreen> self(this);
    core::ui::confirmThenRun(this, alert, [self, id](const core::ui::CloseConfirmation& close) {
        if (!self)
            return;
        activites::supprimerActivite(id, self, [self, close](const core::Reply& reply) {
            QString text;
            bool done = false;
            if (!reply.answered()) {
                text = QStringLiteral("Erreur de suppression: ") + reply.errorText;
            } else if (*reply.status != 200) {
                text = QStringLiteral("Erreur de serveur: ") + QString::number(*reply.status);
            } else {
                try {
                    const QJsonObject answer = core::parseJsonObject(reply.body);
                    const QJsonValue flag = answer.value(QStringLiteral("success"));
                    if (!flag.isBool())
                        throw core::DecodeError(QStringLiteral("success n'est pas un booléen"));
                    const std::optional<QString> message = core::optText(answer, QStringLiteral("message"));
                    done = flag.toBool();
                    text = done ? message.value_or(QStringLiteral("Activité supprimée avec succès."))
                                : QStringLiteral("Erreur: ") + message.value_or(QString());
                } catch (const core::Error& error) {
                    text = QStringLiteral("Erreur de suppression: ") + error.detail();
                }
            }
            close(done);
            plainSnackBar(self, text);
            if (done)
                self->_fetchActivitesJeunesse();
        });
    });
}

void ListeActivitesJeunesseScreen::_showAddActivitePopup()
{
    QPointer<ListeActivitesJeunesseScreen> self(this);
    auto dialog = std::make_shared<QPointer<core::ui::OverlayDialog>>();
    // A saved activity: the list reloads with its filters, then the dialog closes.
    auto* form = new SaisieActiviteScreen(QStringLiteral("admin"), [self, dialog] {
        if (self)
            self->_fetchActivitesJeunesse();
        if (*dialog)
            (*dialog)->finish(true);
    });
    *dialog = openActivityFormDialog(this, QStringLiteral("Ajouter une Nouvelle Activité"), form, 0.5, 0.7,
                                     theme::kDeepPurple);
}

} // namespace youth
