/*
 * Declares the page widget that loads the pastors and shows those matching the filter.
 */
#pragma once

#include "core/ui/LatestRequest.h"
#include "national/Membre.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace national {

class CardListBody;

// Every pastor of the association, with a filter.
class ListePasteurs : public QWidget {
    Q_OBJECT
public:
    explicit ListePasteurs(QWidget* parent = nullptr);

    CardListBody* body() const { return m_body; }
    const QList<Membre>& filtered() const { return m_filteredPasteurs; }
    // Asks the request tracker directly, so there is no second flag to keep in step.
    bool isLoading() const { return m_request.isLoading(); }

    void _fetchPasteursData();

private:
    void _filterPasteurs();
    void showBody(bool animate);

    QList<Membre> m_allPasteurs;
    // Rebuilt from m_allPasteurs at each filter run, in the same order.
    QList<Membre> m_filteredPasteurs;
    std::optional<QString> m_loadError;
    core::ui::LatestRequest m_request;
    QLineEdit* m_filter = nullptr;
    CardListBody* m_body = nullptr;
};

} // namespace national
