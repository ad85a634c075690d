// Table recordsets: a table in stored order, edited through bound statements.
#include "platform/DbInternal.h"

#include <algorithm>

using namespace vyrdb;

// ================================================================ Recordset

Recordset::Recordset(Database* db, const QString& table) : db_(db), table_(table) {
    Stmt info(*db_, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)"));
    info.Bind(1, table_);
    while (info.Step()) {
        names_ << info.Column(0).toString();
        int maxLen = 0;
        // TypeOf receives the declared type text and the primary-key flag, and writes a length
        // limit into maxLen that SetField later passes to Convert.
        types_.push_back(TypeOf(info.Column(1).toString(), info.Column(4).toLongLong() != 0, maxLen));
        maxLen_.push_back(maxLen);
        notNull_.push_back(info.Column(2).toLongLong() != 0);
        defaults_.push_back(ParseDefault(info.Column(3)));
    }
    load();
    db_->attach(this);
}

Recordset::~Recordset() {
    if (db_) db_->detach(this);
}

void Recordset::load() {
    rows_.clear();
    // Column 0 is the rowid, so table column i is read from result column i + 1; ordering by rowid
    // gives the stored order.
    Stmt s(*db_, QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(Quote(table_)));
    while (s.Step()) {
        Row r;
        r.rowid = s.Column(0).toLongLong();
        r.values.reserve(names_.size());
        for (int i = 0; i < names_.size(); ++i) r.values.push_back(s.Column(i + 1));
        rows_.push_back(std::move(r));
    }
    // Every loaded row counts as live, and the position starts on the first record; for an empty
    // table that is the EOF position 0.
    live_ = int(rows_.size());
    pos_ = 0;
    while (pos_ < int(rows_.size()) && rows_[pos_].deleted) ++pos_;
    mode_ = EditMode::None;
}

void Recordset::requireOpen() const {
    if (!open_ || !db_) throw DbError(dbeObjectClosed);
}

void Recordset::requireCurrent() const {
    requireOpen();
    if (pos_ < 0 || pos_ >= int(rows_.size())) throw DbError(dbeNoCurrentRecord);
    if (rows_[pos_].deleted) throw DbError(dbeRecordDeleted);
}

int Recordset::fieldIndex(const QString& name) const {
    // Readers ask for the same fields in the same order record after record,
    // mostly spelt as the table spells them: the field after the one found
    // last is tried first, then an exact match, then any spelling.
    const int n = int(names_.size());
    // Fast path: with fields A, B, C read in order, finding A sets nextField_ to 1, so the
    // following lookup of B costs one comparison.
    if (nextField_ < n && names_[nextField_] == name) return nextField_++;
    for (int i = 0; i < n; ++i)
        if (names_[i] == name) {
            nextField_ = i + 1;
            return i;
        }
    // The case-insensitive fallback leaves nextField_ unchanged, so a name spelt differently is
    // searched in full every time.
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    throw DbError(dbeItemNotFound, QStringLiteral("Item not found in this collection: %1").arg(name));
}

bool Recordset::EOF_() const {
    requireOpen();
    // An empty recordset reports both EOF and BOF whatever pos_ holds; otherwise EOF means pos_
    // has moved past the last row.
    if (RecordCount() == 0) return true;
    return pos_ >= int(rows_.size());
}

bool Recordset::BOF_() const {
    requireOpen();
    if (RecordCount() == 0) return true;
    return pos_ < 0;
}

void Recordset::MoveFirst() {
    requireOpen();
    mode_ = EditMode::None;
    // Deleted rows stay in rows_ marked deleted, so the first live row is searched for, and the
    // call throws when every row is deleted; MoveLast mirrors this.
    for (int i = 0; i < int(rows_.size()); ++i)
        if (!rows_[i].deleted) { pos_ = i; return; }
    throw DbError(dbeNoCurrentRecord);
}

void Recordset::MoveLast() {
    requireOpen();
    mode_ = EditMode::None;
    for (int i = int(rows_.size()) - 1; i >= 0; --i)
        if (!rows_[i].deleted) { pos_ = i; return; }
    throw DbError(dbeNoCurrentRecord);
}

void Recordset::MoveNext() {
    requireOpen();
    // Past the end there is nothing to move to; from a just-deleted last record the move
    // reaches the end of the table, as the usual delete-every-row loop expects.
    if (pos_ >= int(rows_.size())) throw DbError(dbeNoCurrentRecord);
    mode_ = EditMode::None;
    // Skips deleted rows: with rows live, deleted, live and pos_ at 0, one MoveNext lands on index
    // 2, and the next one on index 3, the EOF position.
    do { ++pos_; } while (pos_ < int(rows_.size()) && rows_[pos_].deleted);
}

void Recordset::MovePrevious() {
    requireOpen();
    if (pos_ < 0) throw DbError(dbeNoCurrentRecord);
    mode_ = EditMode::None;
    // Stops at -1 (BOF) when no live row lies before the current one.
    do { --pos_; } while (pos_ >= 0 && rows_[pos_].deleted);
}

int Recordset::RecordCount() const {
    requireOpen();
    // live_ is kept in step by Update, Delete and applyChange, so the count needs no scan.
    return live_;
}

int Recordset::AbsolutePosition() const {
    requireOpen();
    // Returns -1 when not on a live record; otherwise the 0-based count of live rows before pos_,
    // so rows live, deleted, live with pos_ at 2 give 1.
    if (pos_ < 0 || pos_ >= int(rows_.size()) || rows_[pos_].deleted) return -1;
    int n = 0;
    for (int i = 0; i < pos_; ++i) if (!rows_[i].deleted) ++n;
    return n;
}

DbValue Recordset::Fields(const QString& name) const {
    requireOpen();
    const int i = fieldIndex(name);
    // During Edit or AddNew the pending buffer is read, which works even at EOF after AddNew, when
    // there is no current record.
    if (mode_ != EditMode::None) return DbValue(pending_[i], types_[i]);
    requireCurrent();
    return DbValue(rows_[pos_].values[i], types_[i]);
}

bool Recordset::HasField(const QString& name) const {
    for (const QString& n : names_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList Recordset::FieldNames() const { return names_; }
DbType Recordset::FieldType(const QString& name) const { return types_[fieldIndex(name)]; }

void Recordset::Edit() {
    requireCurrent();
    // Edit copies the current values into pending_; nothing reaches the file until Update.
    pending_ = rows_[pos_].values;
    mode_ = EditMode::Edit;
}

void Recordset::AddNew() {
    requireOpen();
    // AddNew starts from the column defaults parsed in the constructor, so a new record reads its
    // defaults before any SetField.
    pending_ = defaults_;
    mode_ = EditMode::AddNew;
}

void Recordset::SetField(const QString& name, const QVariant& v) {
    requireOpen();
    // The name is resolved first, so an unknown field throws item-not-found even when no edit is
    // open.
    const int i = fieldIndex(name);
    if (mode_ == EditMode::None) throw DbError(dbeUpdateWithoutEdit);
    // Convert coerces the value to the column's type and length limit when it is stored in
    // pending_, not at Update.
    pending_[i] = Convert(v, types_[i], maxLen_[i]);
}

void Recordset::Update() {
    requireOpen();
    if (mode_ == EditMode::None) throw DbError(dbeUpdateWithoutEdit);
    // Not-null columns are checked before any SQL runs, so a failing Update leaves the file, the
    // rows and the edit mode untouched.
    for (int i = 0; i < names_.size(); ++i)
        if (notNull_[i] && (pending_[i].isNull() || !pending_[i].isValid()))
            throw DbError(dbeNotNull, QStringLiteral("The field '%1.%2' cannot contain a Null value.").arg(table_, names_[i]));
    if (mode_ == EditMode::Edit) {
        requireCurrent();
        Row& row = rows_[pos_];
        QStringList sets;
        std::vector<int> changed;
        for (int i = 0; i < names_.size(); ++i) {
            // The nullness check catches a change to or from Null that the value comparison alone
            // could miss.
            if (pending_[i] != row.values[i] || pending_[i].isNull() != row.values[i].isNull()) {
                sets << Quote(names_[i]) + QStringLiteral(" = ?");
                changed.push_back(i);
            }
        }
        if (!changed.empty()) {
            // Only changed columns are set: with two changed columns they bind as 1 and 2, and the
            // rowid binds as 3.
            Stmt s(*db_, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(Quote(table_), sets.join(QStringLiteral(", "))));
            int b = 1;
            for (int i : changed) s.Bind(b++, pending_[i]);
            s.Bind(b, QVariant(row.rowid));
            s.Step();
            // read back what the file holds now
            Stmt r(*db_, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(Quote(table_)));
            r.Bind(1, QVariant(row.rowid));
            if (r.Step())
                for (int i = 0; i < names_.size(); ++i) row.values[i] = r.Column(i);
            // shareChange receives the same rowid, values and added flag that applyChange takes;
            // this recordset's own row is already updated.
            db_->shareChange(this, row.rowid, &row.values, false);
        }
    } else {
        QStringList cols, marks;
        std::vector<int> set;
        for (int i = 0; i < names_.size(); ++i) {
            // Only columns given a non-null value are listed, so every other column takes the
            // table's default; with no column set, the row is inserted from defaults alone.
            if (pending_[i].isValid() && !pending_[i].isNull()) {
                cols << Quote(names_[i]);
                marks << QStringLiteral("?");
                set.push_back(i);
            }
        }
        const QString sql = cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quote(table_))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Quote(table_), cols.join(u','), marks.join(u','));
        Stmt s(*db_, sql);
        int b = 1;
        for (int i : set) s.Bind(b++, pending_[i]);
        s.Step();
        Row row;
        // The new rowid is the last one inserted on this connection, read right after the step.
        row.rowid = sqlite3_last_insert_rowid(db_->handle());
        Stmt r(*db_, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(Quote(table_)));
        r.Bind(1, QVariant(row.rowid));
        // When the row cannot be read back, the pending values are kept as the row.
        if (r.Step())
            for (int i = 0; i < names_.size(); ++i) row.values.push_back(r.Column(i));
        else
            row.values = pending_;
        // the current record stays the one before AddNew (at the end stays at the end)
        const bool atEnd = pos_ >= int(rows_.size());
        db_->shareChange(this, row.rowid, &row.values, true);
        rows_.push_back(std::move(row));
        ++live_;
        // Appending after pos_ leaves a position inside the table unchanged; from EOF, pos_ moves
        // to the new end so that EOF still holds.
        if (atEnd) pos_ = int(rows_.size());
    }
    mode_ = EditMode::None;
    pending_.clear();
}

void Recordset::CancelUpdate() {
    requireOpen();
    if (mode_ == EditMode::None) throw DbError(dbeUpdateWithoutEdit);
    mode_ = EditMode::None;
    pending_.clear();
}

void Recordset::Delete() {
    requireCurrent();
    // The row stays in rows_ marked deleted and pos_ stays on it, so Fields throws record-deleted
    // until the next move.
    mode_ = EditMode::None;
    Stmt s(*db_, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Quote(table_)));
    s.Bind(1, QVariant(rows_[pos_].rowid));
    s.Step();
    rows_[pos_].deleted = true;
    --live_;
    // A nullptr values pointer is the form that applyChange treats as a deletion.
    db_->shareChange(this, rows_[pos_].rowid, nullptr, false);
}

void Recordset::Close() {
    // Detaching here and nulling db_ keep the destructor from detaching a second time.
    if (db_) db_->detach(this);
    db_ = nullptr;
    open_ = false;
    rows_.clear();
    live_ = 0;
    pending_.clear();
    mode_ = EditMode::None;
}

void Recordset::applyChange(qint64 rowid, const std::vector<QVariant>* values, bool added) {
    if (added) {
        const bool atEnd = pos_ >= int(rows_.size());
        // A row added elsewhere is appended at the end, with the same EOF rule that Update uses
        // for AddNew.
        rows_.push_back(Row{rowid, *values, false});
        ++live_;
        if (atEnd) pos_ = int(rows_.size());
        return;
    }
    for (Row& r : rows_) {
        if (r.rowid != rowid) continue;
        // New values replace the row, while nullptr marks it deleted and lowers live_ only once
        // even if the deletion arrives again; a rowid not held here is ignored.
        if (values) r.values = *values;
        else if (!r.deleted) { r.deleted = true; --live_; }
        return;
    }
}
