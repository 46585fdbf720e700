#include "national/EgliseListScreen.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

namespace {

// The text form of a count must be a decimal integer; missing or null counts 0.
qint64 churchCount(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return 0;
    const std::optional<QString> text = core::textForm(value);
    bool ok = false;
    const qint64 number = text ? text->toLongLong(&ok) : 0;
    if (!ok)
        throw core::DecodeError(core::replyFault::notAnInteger(text.value_or(QString())));
    return number;
}

} // namespace

Eglise Eglise::named(const QString& name)
{
    Eglise eglise;
    eglise.nom_eglise = name;
    return eglise;
}

Eglise Eglise::fromJson(const QJsonObject& object)
{
    Eglise eglise;
    eglise.nom_eglise = core::textForm(object.value(QStringLiteral("nom_eglise")))
                            .value_or(QStringLiteral("Nom non spécifié"));
    eglise.total_hommes = churchCount(object, QStringLiteral("total_hommes"));
    eglise.total_femmes = churchCount(object, QStringLiteral("total_femmes"));
    eglise.total_baptises = churchCount(object, QStringLiteral("total_baptises"));
    eglise.total_non_baptises = churchCount(object, QStringLiteral("total_non_baptises"));
    eglise.effectif_total = churchCount(object, QStringLiteral("effectif_total"));
    if (object.contains(QStringLiteral("id_eglise")))
        churchCount(object, QStringLiteral("id_eglise"));
    const QJsonValue enfants = object.value(QStringLiteral("total_enfants"));
    if (enfants.isUndefined() || enfants.isNull())
        eglise.total_enfants = 0;
    else
        eglise.total_enfants = core::intFromTextForm(enfants);
    return eglise;
}

EgliseListScreen::EgliseListScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EgliseListScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageBar(QStringLiteral("Effectifs des fidèles/église"), kDeepPurple, true, this));
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("churchCountsBody"));
    auto* loading = new QWidget(m_body);
    auto* loadingBox = new QVBoxLayout(loading);
    loadingBox->addWidget(new core::ui::CircularProgress(kDeepPurple, 4, 36, loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    m_error = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 15), QColor(0xFFD32F2F), m_body);
    m_error->setObjectName(QStringLiteral("errorMessage"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(32, 0, 32, 0);
    m_body->addWidget(m_error);
    auto* scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_list = new StaggeredColumn(0);
    m_list->setObjectName(QStringLiteral("churchList"));
    m_list->setMargins(16, 16, 12);
    scroll->setWidget(m_list);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);
    QTimer::singleShot(0, this, &EgliseListScreen::fetchEglises);
}

QString EgliseListScreen::errorText() const
{
    return m_body->currentWidget() == m_error ? m_error->text() : QString();
}

bool EgliseListScreen::isLoading() const
{
    return m_body->currentIndex() == 0;
}

void EgliseListScreen::fetchEglises()
{
    api::effectifsFidelesParEglise(this, [this](const core::Reply& reply) {
        core::diag(QStringLiteral("DEBUG: Appel API fetchEglises: ") + reply.url.toString());
        QString error;
        try {
            if (!reply.answered())
                throw core::Error(transportText(core::readBody(reply).problem()));
            core::diag(QStringLiteral("DEBUG: Statut de réponse fetchEglises: ") + core::statusText(reply));
            core::diag(QStringLiteral("DEBUG: Corps de réponse fetchEglises: "), reply.body);
            if (*reply.status != 200)
                throw core::AppError(QStringLiteral("Échec du chargement des églises: Statut ") +
                                     core::statusText(reply) + QStringLiteral(", Corps: ") + reply.text());
            const QJsonObject object = core::parseJsonObject(reply.body);
            const QJsonValue data = object.value(QStringLiteral("data"));
            if (!core::isJsonTrue(object.value(QStringLiteral("success"))) || !data.isArray())
                throw core::AppError(
                    QStringLiteral("Réponse de l'API d'églises invalide (pas de \"success\" ou "
                                   "\"data\" n'est pas une liste)"));
            const QJsonArray list = data.toArray();
            QList<Eglise> eglises;
            if (!list.isEmpty() && list.first().isString()) {
                core::diag(QStringLiteral(
                    "DEBUG: L'API retourne une liste de noms d'églises. Adaptation du parsing."));
                for (const QJsonValue& name : list)
                    eglises.append(Eglise::named(core::textForm(name).value_or(QStringLiteral("null"))));
            } else if (!list.isEmpty() && list.first().isObject()) {
                core::diag(QStringLiteral("DEBUG: L'API retourne une liste d'objets Eglise structurés."));
                for (const QJsonValue& element : list) {
                    if (!element.isObject())
                        throw core::DecodeError(QStringLiteral("un élément de « data » n'est pas un objet"));
                    eglises.append(Eglise::fromJson(element.toObject()));
                }
            } else {
                throw core::AppError(
                    QStringLiteral("Format de données inattendu dans la réponse de l'API d'églises."));
            }
            m_eglises = eglises;
            // Cards are made as they come into view: the association counts hundreds of churches.
            m_list->setRows(int(eglises.size()), [this, eglises](int row) { return card(eglises.at(row)); });
            m_body->setCurrentIndex(2);
            return;
        } catch (const core::AppError& failure) {
            error = failure.text();
        } catch (const core::Error& failure) {
            error = failure.detail();
        }
        core::diag(QStringLiteral("DEBUG: Erreur de connexion fetchEglises: ") + error);
        m_error->setText(
            QStringLiteral("Erreur: ") +
            exceptionText(QStringLiteral("Erreur de connexion lors du chargement des églises: ") + error));
        m_body->setCurrentWidget(m_error);
    });
}

QWidget* EgliseListScreen::card(const Eglise& eglise)
{
    auto* card = new core::ui::ElevatedCard(core::ui::CardLook(), 8);
    card->setObjectName(QStringLiteral("churchCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(card->contentsMargins() + QMargins(16, 12, 16, 12));
    QLabel* name = core::ui::plainLabel(eglise.nom_eglise, theme::font(theme::kPoppins, 18, QFont::Bold),
                                        QColor(0xFF212121), card);
    name->setObjectName(QStringLiteral("churchName"));
    column->addWidget(name);
    const auto number = [](qint64 n) { return QString::number(n); };
    column->addWidget(statRow(QStringLiteral("group"), QStringLiteral("Effectif Total"),
                              number(eglise.effectif_total), kDeepPurple, card));
    column->addWidget(
        statRow(QStringLiteral("male"), QStringLiteral("Hommes"), number(eglise.total_hommes), kBlue, card));
    column->addWidget(statRow(QStringLiteral("female"), QStringLiteral("Femmes"), number(eglise.total_femmes),
                              kPink, card));
    column->addWidget(statRow(QStringLiteral("child_care"), QStringLiteral("Enfants"),
                              number(eglise.total_enfants.value_or(0)), kGreen, card));
    column->addWidget(statRow(QStringLiteral("water_drop"), QStringLiteral("Baptisés"),
                              number(eglise.total_baptises), kTeal, card));
    column->addWidget(statRow(QStringLiteral("question_mark"), QStringLiteral("Non-Baptisés"),
                              number(eglise.total_non_baptises), kOrange, card));
    return card;
}

} // namespace national
