#include "national/ChurchNames.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/Controls.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>

namespace national {

ChurchListTexts memberChurchTexts()
{
    return {
        QStringLiteral("Appel API Églises: "),
        QStringLiteral("Statut de la réponse API Églises: "),
        QStringLiteral("Corps de la réponse API Églises: "),
        QStringLiteral("Erreur du serveur lors de la récupération des églises: "),
        QStringLiteral("Aucune église trouvée ou format de réponse invalide."),
        QStringLiteral("Votre connexion est inactive. Impossible de récupérer la liste des églises."),
        QStringLiteral("Impossible de contacter le serveur pour la liste des églises."),
        QStringLiteral("Réponse du serveur invalide pour la liste des églises."),
        QStringLiteral("Une erreur inattendue est survenue lors de la récupération des églises: "),
    };
}

ChurchListTexts committeeChurchTexts()
{
    return {
        QStringLiteral("Appel API Églises pour Comité: "),
        QStringLiteral("Statut de la réponse API Églises pour Comité: "),
        QStringLiteral("Corps de la réponse API Églises pour Comité: "),
        QStringLiteral("Erreur du serveur lors de la récupération des églises pour le comité: "),
        QStringLiteral("Aucune église trouvée pour le comité ou format de réponse invalide."),
        QStringLiteral(
            "Votre connexion est inactive. Impossible de récupérer la liste des églises pour le comité."),
        QStringLiteral("Impossible de contacter le serveur pour la liste des églises du comité."),
        QStringLiteral("Réponse du serveur invalide pour la liste des églises du comité."),
        QStringLiteral("Une erreur inattendue est survenue lors de la récupération des églises du comité: "),
    };
}

void loadChurchNames(QObject* context, const ChurchListTexts& texts, ChurchNamesDone done)
{
    api::getEglises(context, [texts, done = std::move(done)](const core::Reply& reply) {
        core::diag(texts.call + reply.url.toString());
        if (!reply.answered()) {
            if (reply.failure == core::Failure::Connection)
                done(std::nullopt, texts.connection);
            else if (reply.failure == core::Failure::Protocol)
                done(std::nullopt, texts.protocol);
            else
                done(std::nullopt, texts.unexpected + transportText(core::readBody(reply).problem()));
            return;
        }
        core::diag(texts.statusLine + core::statusText(reply));
        if (*reply.status != 200) {
            done(std::nullopt, texts.unexpected + exceptionText(texts.statusError + core::statusText(reply)));
            return;
        }
        core::diag(texts.bodyLine, reply.body);
        try {
            const QJsonObject object = core::parseJsonObject(reply.body);
            const QJsonValue data = object.value(QStringLiteral("data"));
            if (!core::isJsonTrue(object.value(QStringLiteral("success"))) || !data.isArray()) {
                const std::optional<QString> message =
                    core::textForm(object.value(QStringLiteral("message")));
                done(std::nullopt, texts.unexpected + exceptionText(message.value_or(texts.noChurch)));
                return;
            }
            QStringList names;
            for (const QJsonValue& element : data.toArray()) {
                if (!element.isString())
                    throw core::DecodeError(QStringLiteral("une église n'est pas un texte"));
                names.append(element.toString());
            }
            done(names, QString());
        } catch (const core::FormatError&) {
            done(std::nullopt, texts.malformed);
        } catch (const core::Error& error) {
            done(std::nullopt, texts.unexpected + error.detail());
        }
    });
}

ChurchPicker::ChurchPicker(QWidget* parent) : QComboBox(parent)
{
    core::ui::takeWheelOnlyWithFocus(this);
    setObjectName(QStringLiteral("churchPicker"));
    setAccessibleName(QStringLiteral("Église"));
    setMinimumWidth(180);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setStyleSheet(QStringLiteral("QComboBox { background: white; border-radius: 8px; padding: 4px 10px; "
                                 "font-size: 14px; color: #212121; }"));
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        const QString name = itemText(index);
        const bool again = name == m_current;
        m_current = name;
        emit churchChosen(name, again);
    });
}

void ChurchPicker::setChurches(const QStringList& names, const std::optional<QString>& selected)
{
    m_filling = true;
    clear();
    const QIcon city = core::theme::icon(QStringLiteral("location_city"), 18, QColor(0xFF3F51B5));
    for (const QString& name : names)
        addItem(city, name);
    m_current = selected.value_or(QString());
    setCurrentIndex(selected ? int(names.indexOf(*selected)) : -1);
    m_filling = false;
}

ChurchArea::ChurchArea(QWidget* parent) : QStackedWidget(parent)
{
    setFixedHeight(40);
    auto* ring = new QWidget(this);
    auto* ringBox = new QHBoxLayout(ring);
    ringBox->setContentsMargins(0, 0, 0, 0);
    ringBox->addWidget(new core::ui::CircularProgress(Qt::white, 2, 20, ring), 0,
                       Qt::AlignLeft | Qt::AlignVCenter);
    addWidget(ring);
    m_text = core::ui::plainLabel(QString(), core::theme::font(core::theme::kPoppins, 15), Qt::white, this);
    m_text->setObjectName(QStringLiteral("churchAreaText"));
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(m_text);
    m_picker = new ChurchPicker(this);
    addWidget(m_picker);
}

void ChurchArea::showState(bool loading, const std::optional<QString>& error, bool noChurch)
{
    if (loading) {
        setCurrentIndex(0);
    } else if (error) {
        m_text->setText(QStringLiteral("Erreur: ") + *error);
        setCurrentIndex(1);
    } else if (noChurch) {
        m_text->setText(QStringLiteral("Aucune église disponible"));
        setCurrentIndex(1);
    } else {
        setCurrentIndex(2);
    }
}

QString ChurchArea::text() const
{
    return currentIndex() == 1 ? m_text->text() : QString();
}

} // namespace national
