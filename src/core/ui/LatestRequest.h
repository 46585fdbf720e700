#pragma once

#include <QtGlobal>

namespace core::ui {

// Which reply a page applies: only the one of its latest request. start() hands a ticket to the
// request; its reply asks isLatest() (or finish()) before touching the page, so a slower reply of
// an earlier request is dropped. The loading flag follows the latest request alone.
class LatestRequest {
public:
    quint64 start()
    {
        m_loading = true;
        return ++m_latest;
    }
    bool isLatest(quint64 ticket) const { return ticket == m_latest; }
    // True when `ticket` is the latest: its load is over and the page applies the reply.
    bool finish(quint64 ticket)
    {
        if (!isLatest(ticket))
            return false;
        m_loading = false;
        return true;
    }
    // Drops whatever is under way: no reply applies any more.
    void cancel()
    {
        ++m_latest;
        m_loading = false;
    }
    bool isLoading() const { return m_loading; }

private:
    quint64 m_latest = 0;
    bool m_loading = false;
};

} // namespace core::ui
