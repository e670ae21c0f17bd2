/*
 * Turns the model's role names into roles counting up from Qt::UserRole, and lets subclasses
 * announce that every row must be read again.
 */
#include "widgets/list_model.h"

namespace kestrova {

ListModel::ListModel(std::vector<QByteArray> roleNames, QObject* parent)
    : QAbstractListModel(parent), _names(std::move(roleNames)) {}

int ListModel::roleOf(const QByteArray& name) const {
    for (std::size_t i = 0; i < _names.size(); ++i)
        if (_names[i] == name)
            return Qt::UserRole + int(i);
    return -1;
}

QHash<int, QByteArray> ListModel::roleNames() const {
    // Qt's own roles stay; named ones are added on top, so the name at index 2 becomes
    // Qt::UserRole + 2.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    for (std::size_t i = 0; i < _names.size(); ++i)
        names.insert(Qt::UserRole + int(i), _names[i]);
    return names;
}

void ListModel::allRowsChanged() {
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

}  // namespace kestrova
