#pragma once

#include <QAbstractListModel>
#include <QByteArray>

#include <vector>

namespace kestrova {

// The rows of a list, read out by named roles: each role is one thing its delegate paints (a
// cell's text, a colour, a flag), so what a test reads from the model is what the row shows.
// Roles count up from Qt::UserRole in the order of `roleNames`; a list declares an enum in that
// order.
class ListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ListModel(std::vector<QByteArray> roleNames, QObject* parent = nullptr);

    // The role named `name`, or -1.
    int roleOf(const QByteArray& name) const;
    QHash<int, QByteArray> roleNames() const override;

protected:
    // Every row reads again: what they are shown with changed, not the rows.
    void allRowsChanged();

private:
    std::vector<QByteArray> _names;
};

// A list of records held by value; a new list replaces the old one whole.
template <class Record>
class RecordListModel : public ListModel {
public:
    using ListModel::ListModel;

    void setRecords(std::vector<Record> records) {
        beginResetModel();
        _records = std::move(records);
        endResetModel();
    }
    const std::vector<Record>& records() const { return _records; }
    const Record* recordAt(int row) const {
        return row >= 0 && row < int(_records.size()) ? &_records[std::size_t(row)] : nullptr;
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(_records.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const Record* record = recordAt(index.row());
        return record != nullptr && index.model() == this ? cell(*record, index.row(), role) : QVariant();
    }

protected:
    // What `role` reads of `record`, the row'th of the list.
    virtual QVariant cell(const Record& record, int row, int role) const = 0;

private:
    std::vector<Record> _records;
};

}  // namespace kestrova
