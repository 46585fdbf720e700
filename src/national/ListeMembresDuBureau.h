/*
 * Declares a page widget that shows one bureau's members as a list of cards, can reload it, and
 * offers adding and deleting a member. The page does its work in a shared base class whose
 * constructor takes the bureau. The two subclasses at the end just pick that bureau and set an
 * object name.
 */
#pragma once

#include "core/ui/LatestRequest.h"
#include "national/Bureau.h"
#include "national/MembreBureau.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace national {

// A forward declaration is enough here because the page holds a pointer. Code that calls into
// body() must include national/CardListBody.h itself.
class CardListBody;

// The members of a national bureau: search, add with a photo, delete.
class ListeMembresDuBureau : public QWidget {
    Q_OBJECT
public:
    ListeMembresDuBureau(api::Bureau bureau, QWidget* parent = nullptr);

    CardListBody* body() const { return m_body; }
    // Returns a reference to the page's own list, so it must not outlive the page. Copy the list
    // to keep a snapshot.
    const QList<MembreBureau>& filtered() const { return m_filteredMembres; }
    // "Membres du Comité (n)" beside a list that loaded, "Membres du Comité" otherwise.
    QString title() const;
    bool isLoading() const { return m_isLoading; }

    // `then` runs once the reload has been applied.
    void _fetchData(std::function<void()> then = {});
    void _navigateToAddMemberScreen();
    void _confirmSuppression(const MembreBureau& membre);
    // The id is optional because MembreBureau::id is: a member whose id could not be read has
    // none.
    void supprimerMembre(std::optional<qint64> id, std::function<void(bool)> finished = {});

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _filterMembres();
    void showBody(bool animate);
    void showView(bool animate);
    void showTitle();
    void snack(const QString& message, const QColor& colour);

    api::Bureau m_bureau;
    // isLoading() reads this flag and does not ask m_request.
    bool m_isLoading = false;
    bool m_firstLoadDone = false;
    QList<MembreBureau> m_membres;
    QList<MembreBureau> m_filteredMembres;
    // Empty means no error.
    std::optional<QString> m_loadError;
    core::ui::LatestRequest m_request;

    QLabel* m_title = nullptr;
    QLineEdit* m_filter = nullptr;
    CardListBody* m_body = nullptr;
    QPushButton* m_add = nullptr;
};

class ListeMembresDuBureauBN : public ListeMembresDuBureau {
    Q_OBJECT
public:
    explicit ListeMembresDuBureauBN(QWidget* parent = nullptr)
        : ListeMembresDuBureau(api::Bureau::Ulmaro, parent)
    {
        // The base constructor has already run at this point, so code in it cannot rely on the
        // object name.
        setObjectName(QStringLiteral("ListeMembresDuBureauBN"));
    }
};

class ListeMembresDuBureauBN_YULMARO : public ListeMembresDuBureau {
    Q_OBJECT
public:
    explicit ListeMembresDuBureauBN_YULMARO(QWidget* parent = nullptr)
        : ListeMembresDuBureau(api::Bureau::Yulmaro, parent)
    {
        setObjectName(QStringLiteral("ListeMembresDuBureauBN_YULMARO"));
    }
};

} // namespace national
