#pragma once

class QObject;
class QWidget;

namespace core::ui {

// A row widget that a table or a list binds to one row after another (a search, a page turn, a
// reload) keeps its buttons and menus, and with them whatever was connected to them for an earlier
// row. What a binder connects for the row it binds is connected with the row's scope as its context:
// the table and the list renew the scope before every bind and when the widget shows no row, which
// drops those connections, so that a row action acts once, on the row it was shown for.
QObject* rowScope(QWidget* rowWidget);
// Drops every connection made to the row widget's scope; the next rowScope() is a fresh one.
void renewRowScope(QWidget* rowWidget);

} // namespace core::ui
