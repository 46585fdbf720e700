#include "youth/ListeProgrammesPage.h"

#include "youth/ActivitesApi.h"
#include "youth/ActivityParts.h"
#include "youth/SaisieProgrammeJeunessePage.h"

#include "core/AppContext.h"
#include "core/backend/Errors.h"
#include "core/backend/Json.h"
#include "core/format/IsoDateTime.h"
#include "core/session/ChurchName.h"
#include "core/session/SessionStore.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace youth {

namespace theme = core::theme;

namespace {

const QString kProgrammesNoChurch =
    QStringLiteral("Impossible de charger les programmes. Le nom de l'église locale n'a pas été trouvé.");

QString programmeText(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        throw core::DecodeError(QStringLiteral("Le champ %1 n'est pas un texte.").arg(key));
    return value.toString();
}

} // namespace

Programme Programme::fromJson(const QJsonObject& json)
{
    Programme programme;
    const std::optional<qint64> id = core::intFromTextForm(json.value(QStringLiteral("ID_PROG_JEUNESSE")));
    programme.ID_PROG_JEUNESSE = id.value_or(0);
    programme.hasId = id.has_value();
    programme.date = programmeText(json, QStringLiteral("date"));
    programme.lieu = programmeText(json, QStringLiteral("lieu"));
    programme.dirigeant = programmeText(json, QStringLiteral("dirigeant"));
    programme.orateur = programmeText(json, QStringLiteral("orateur"));
    programme.type_activite = programmeText(json, QStringLiteral("type_activite"));
    programme.annee =
        int(core::intFromTextForm(json.value(QStringLiteral("annee"))).value_or(QDate::currentDate().year()));
    programme.heureDebut = programmeText(json, QStringLiteral("heureDebut"));
    programme.heureFin = programmeText(json, QStringLiteral("heureFin"));
    programme.eglise_locale = programmeText(json, QStringLiteral("eglise_locale"));
    return programme;
}

QString programmeDate(const QString& text)
{
    const std::optional<QDateTime> moment = core::format::parseIsoDateTime(text);
    if (!moment)
        return text;
    return QLocale(QLocale::French, QLocale::France).toString(moment->date(), QStringLiteral("dd MMM.yyyy"));
}

ListeProgrammesPage::ListeProgrammesPage(const QString& role, QWidget* parent) : QWidget(parent), m_role(role)
{
    setObjectName(QStringLiteral("ListeProgrammesPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout* bar = activityTitleBar(this, column, QStringLiteral("Liste des Programmes"));
    const ActivityBarActions actions = activityBarActions(bar, QStringLiteral("Rafraîchir la liste"));
    actions.add->setObjectName(QStringLiteral("addProgramme"));
    connect(actions.add, &QPushButton::clicked, this, &ListeProgrammesPage::_showAddProgrammePopup);
    connect(actions.refresh, &QToolButton::clicked, this, &ListeProgrammesPage::refreshList);

    // _generateAvailableYears: five years back to four ahead, made once.
    m_year = QDate::currentDate().year();
    for (int year = m_year - 5; year <= m_year + 4; ++year)
        m_years.append(year);
    auto* yearHolder = new QWidget(this);
    yearHolder->setMaximumWidth(400);
    auto* yearColumn = new QVBoxLayout(yearHolder);
    yearColumn->setContentsMargins(16, 12, 16, 8);
    auto* yearHead = new QHBoxLayout;
    auto* yearIcon = new QLabel(yearHolder);
    yearIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("event"), 20, theme::kDeepPurple, devicePixelRatioF()));
    yearHead->addWidget(yearIcon);
    yearHead->addWidget(core::ui::plainLabel(QStringLiteral("Sélectionner l'année"),
                                             theme::font(theme::kPoppins, 14), theme::kDeepPurple,
                                             yearHolder),
                        1);
    yearColumn->addLayout(yearHead);
    m_yearBox = new QComboBox(yearHolder);
    core::ui::takeWheelOnlyWithFocus(m_yearBox);
    m_yearBox->setObjectName(QStringLiteral("yearBox"));
    m_yearBox->setFont(theme::font(theme::kPoppins, 15));
    for (int year : m_years)
        m_yearBox->addItem(QString::number(year), year);
    m_yearBox->setCurrentIndex(int(m_years.indexOf(m_year)));
    connect(m_yearBox, &QComboBox::activated, this, [this](int index) { _onYearChanged(m_years.at(index)); });
    yearColumn->addWidget(m_yearBox);
    auto* yearRow = new QHBoxLayout;
    yearRow->addStretch(1);
    yearRow->addWidget(yearHolder, 100);
    yearRow->addStretch(1);
    column->addLayout(yearRow);

    const QFont messageFont = theme::font(theme::kPoppins, 16, QFont::Medium);
    core::ui::LoadViewLook bodyLook = activityLoadLook(messageFont, theme::kRed);
    bodyLook.failureIconShown = false;
    bodyLook.retryShown = false;
    m_body = new core::ui::LoadView(bodyLook, this);
    m_body->setMaximumWidth(900);
    // Without a church nothing loads: a state of its own, beside the load view's.
    m_noChurchView = new QWidget(m_body);
    auto* noChurchColumn = new QVBoxLayout(m_noChurchView);
    QLabel* noChurch = activityText(kProgrammesNoChurch, messageFont, theme::kRed, m_noChurchView);
    noChurch->setObjectName(QStringLiteral("noChurchMessage"));
    noChurch->setAlignment(Qt::AlignCenter);
    noChurchColumn->addWidget(noChurch, 0, Qt::AlignCenter);
    m_emptyView = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(m_emptyView);
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel(m_emptyView);
    emptyIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("event_busy"), 72, theme::kGrey500, devicePixelRatioF()));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignCenter);
    QLabel* emptyText =
        activityText(QStringLiteral("Aucun programme trouvé pour l'année sélectionnée ou votre église."),
                     theme::font(theme::kPoppins, 16), theme::kGrey600, m_emptyView);
    emptyText->setObjectName(QStringLiteral("emptyMessage"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch(1);
    QScrollArea* scroll = core::ui::transparentScrollArea(QStringLiteral("listScroll"), m_body);
    m_listView = scroll;
    auto* holder = new QWidget;
    m_cards = new QVBoxLayout(holder);
    m_cards->setContentsMargins(16, 8, 16, 16);
    m_cards->setSpacing(12);
    m_cards->addStretch(1);
    scroll->setWidget(holder);
    m_body->addWidget(m_noChurchView);
    m_body->setEmpty(m_emptyView);
    m_body->setContent(m_listView);
    auto* bodyRow = new QHBoxLayout;
    bodyRow->addStretch(1);
    bodyRow->addWidget(m_body, 100);
    bodyRow->addStretch(1);
    column->addLayout(bodyRow, 1);

    _loadNomEgliseAndFetchPrograms();
}

QString ListeProgrammesPage::shownView() const
{
    QWidget* shown = m_body->currentWidget();
    if (shown == m_noChurchView)
        return QStringLiteral("nochurch");
    if (shown == m_body->loadingView())
        return QStringLiteral("loading");
    if (shown == m_body->failureView())
        return QStringLiteral("error");
    if (shown == m_emptyView)
        return QStringLiteral("empty");
    return QStringLiteral("list");
}

QString ListeProgrammesPage::errorText() const
{
    return m_body->failureLabel()->text();
}

void ListeProgrammesPage::_loadNomEgliseAndFetchPrograms()
{
    m_church = usableSessionChurch();
    if (m_church)
        _fetchProgrammes();
    else
        m_load.cancel();
    render();
}

void ListeProgrammesPage::refreshList()
{
    m_year = QDate::currentDate().year();
    m_yearBox->setCurrentIndex(int(m_years.indexOf(m_year)));
    _loadNomEgliseAndFetchPrograms();
}

void ListeProgrammesPage::_onYearChanged(int year)
{
    m_year = year;
    const qsizetype index = m_years.indexOf(year);
    if (index >= 0)
        m_yearBox->setCurrentIndex(int(index));
    if (m_church)
        _fetchProgrammes();
    render();
}

void ListeProgrammesPage::_fetchProgrammes()
{
    const quint64 ticket = m_load.start();
    m_error.reset();
    render();
    activites::listerProgrammes(
        activites::programmesUrl(*m_church, m_year), this, [this, ticket](const core::Reply& reply) {
            // The body follows the latest load alone.
            if (!m_load.finish(ticket))
                return;
            QString inner;
            try {
                if (!reply.answered())
                    throw core::Error(reply.errorText);
                if (*reply.status != 200)
                    throw core::AppError(QStringLiteral("Erreur serveur: Code ") +
                                         QString::number(*reply.status) +
                                         QStringLiteral(". Réessayez plus tard."));
                const QJsonObject answer = core::parseJsonObject(reply.body);
                const QJsonValue flag = answer.value(QStringLiteral("success"));
                if (!flag.isBool())
                    throw core::DecodeError(QStringLiteral("Le champ success n'est pas un booléen."));
                if (!flag.toBool())
                    throw core::AppError(
                        core::optText(answer, QStringLiteral("message"))
                            .value_or(QStringLiteral("Échec du chargement des programmes.")));
                const QJsonValue data = answer.value(QStringLiteral("data"));
                if (!data.isArray())
                    throw core::DecodeError(QStringLiteral("Le champ data n'est pas une liste."));
                QList<Programme> programmes;
                for (const QJsonValue& row : data.toArray()) {
                    if (!row.isObject())
                        throw core::DecodeError(QStringLiteral("Un programme n'est pas un objet."));
                    programmes.append(Programme::fromJson(row.toObject()));
                }
                m_programmes = programmes;
                render();
                return;
            } catch (const core::AppError& error) {
                inner = error.text();
            } catch (const core::Error& error) {
                inner = error.detail();
            }
            m_error =
                QStringLiteral("Erreur: Exception: Erreur de connexion: Impossible de joindre le serveur. ") +
                inner;
            render();
        });
}

void ListeProgrammesPage::render()
{
    if (!m_church) {
        m_body->setCurrentWidget(m_noChurchView);
        return;
    }
    if (showActivityState(m_body, m_load.isLoading(), m_error, m_programmes.isEmpty()))
        return;
    clearActivityCards(m_cards);
    for (int i = 0; i < m_programmes.size(); ++i)
        m_cards->insertWidget(i, buildCard(m_programmes.at(i)));
    m_body->showContent();
}

QWidget* ListeProgrammesPage::buildCard(const Programme& programme)
{
    QVBoxLayout* column = nullptr;
    QWidget* card = activityCard(QStringLiteral("programmeCard"), programme.type_activite,
                                 QStringLiteral("programmeTitle"), &column);
    const auto row = [&](const QString& icon, const QString& label, const QString& value) {
        // _buildInfoRow: the label in bold, a blank, the value.
        column->addWidget(
            activityInfoRow(icon, theme::kDeepPurple, label + QLatin1Char(' '), value, false, card));
    };
    row(QStringLiteral("calendar_today"), QStringLiteral("Date:"), programmeDate(programme.date));
    row(QStringLiteral("place"), QStringLiteral("Lieu:"), programme.lieu);
    row(QStringLiteral("person"), QStringLiteral("Dirigeant:"), programme.dirigeant);
    row(QStringLiteral("mic"), QStringLiteral("Orateur:"), programme.orateur);
    row(QStringLiteral("access_time"), QStringLiteral("Heure:"),
        programme.heureDebut + QStringLiteral(" - ") + programme.heureFin);
    row(QStringLiteral("calendar_view_day"), QStringLiteral("Année:"), QString::number(programme.annee));
    // A record without an id offers no delete (RULINGS F10).
    if (programme.hasId) {
        auto* remove = core::ui::roundIconButton(QStringLiteral("delete"), theme::kRed,
                                                 QStringLiteral("Supprimer ce programme"), card);
        remove->setObjectName(QStringLiteral("deleteProgramme"));
        const qint64 id = programme.ID_PROG_JEUNESSE;
        connect(remove, &QToolButton::clicked, this, [this, id] { _deleteProgramme(id); });
        column->addWidget(remove, 0, Qt::AlignRight);
    }
    return card;
}

void ListeProgrammesPage::_showSnackBar(const QString& text, const QColor& color)
{
    boldSnackBar(this, text, color);
}

void ListeProgrammesPage::_deleteProgramme(qint64 id)
{
    core::ui::AlertSpec alert;
    alert.title = QStringLiteral("Confirmer la suppression");
    alert.titleFont = theme::font(theme::kPoppins, 20, QFont::DemiBold);
    alert.message =
        QStringLiteral("Voulez-vous vraiment supprimer ce programme ? Cette action est irréversible.");
    alert.messageFont = theme::font(theme::kPoppins, 14);
    alert.actions = core::ui::deleteConfirmationActions(theme::kRed);
    QPointer<ListeProgrammesPage> self(this);
    core::ui::confirmThenRun(this, alert, [self, id](const core::ui::CloseConfirmation& close) {
        if (!self)
            return;
        activites::supprimerProgramme(id, self, [self, close](const core::Reply& reply) {
            QString text;
            bool done = false;
            if (reply.answered() && *reply.status != 200) {
                text = QStringLiteral("Erreur serveur lors de la suppression: Code ") +
                       QString::number(*reply.status) + QStringLiteral(".");
            } else {
                try {
                    if (!reply.answered())
                        throw core::Error(reply.errorText);
                    const QJsonObject answer = core::parseJsonObject(reply.body);
                    const QJsonValue flag = answer.value(QStringLiteral("success"));
                    if (!flag.isBool())
                        throw core::DecodeError(QStringLiteral("Le champ success n'est pas un booléen."));
                    done = flag.toBool();
                    text =
                        done
                            ? QStringLiteral("Programme supprimé avec succès!")
                            : QStringLiteral("Échec de la suppression: ") +
                                  core::textForm(answer.value(QStringLiteral("message"))).value_or(QString());
                } catch (const core::Error& error) {
                    text = QStringLiteral("Erreur de connexion: Impossible de supprimer le programme. ") +
                           error.detail();
                }
            }
            close(done);
            self->_showSnackBar(text, done ? theme::kGreen : theme::kRedBright);
            if (done)
                self->_loadNomEgliseAndFetchPrograms();
        });
    });
}

void ListeProgrammesPage::_showAddProgrammePopup()
{
    QPointer<ListeProgrammesPage> self(this);
    auto dialog = std::make_shared<QPointer<core::ui::OverlayDialog>>();
    // A saved entry: the list reloads for the year shown, then the dialog closes.
    auto* form = new SaisieProgrammeJeunessePage(QStringLiteral("admin"), [self, dialog] {
        if (self)
            self->_onYearChanged(self->m_year);
        if (*dialog)
            (*dialog)->finish(true);
    });
    *dialog = openActivityFormDialog(this, QStringLiteral("Ajouter un Nouveau Programme"), form, 0.6, 0.8,
                                     theme::kRed);
}

} // namespace youth
