/*
 * Keeps each player's mail in one table, where an empty `received_at` marks mail that is still
 * waiting. add() stores it in that state, take() and takeAll() stamp it with the time, and
 * dropOld() deletes what nobody took in time. The age limit comes from keptSince() throughout, so
 * reading, taking and deleting agree on which mail has expired.
 */
#include "Server/Store/MailStore.h"

#include "Server/Rules/Mail.h"

#include <SQLiteCpp/Statement.h>

namespace kvs
{
namespace
{

// readMail() picks these columns by position, so the order here and the indexes there have to
// change together.
constexpr const char* kMailColumns = "idx, sender, message, message_kr, item_type, item_count, sent_at";

MailRecord readMail(SQLite::Statement& row)
{
    MailRecord mail;
    mail.idx = row.getColumn(0).getInt();
    mail.sender = row.getColumn(1).getString();
    mail.message = row.getColumn(2).getString();
    mail.messageKr = row.getColumn(3).getString();
    mail.itemType = row.getColumn(4).getInt();
    mail.itemCount = row.getColumn(5).getInt();
    mail.sentAt = row.getColumn(6).getInt64();
    return mail;
}

// The oldest sending time that is still kept at `now`.
std::int64_t keptSince(std::int64_t now)
{
    // The + 1 makes mail expire at exactly the kept age. If mail were kept 100 seconds, at 1000
    // the limit would be 901: mail sent at 901 is 99 seconds old and stays, mail sent at 900 is
    // gone.
    return now - kMailKeptSeconds + 1;
}

} // namespace

void MailStore::add(int playerIdx, const MailRecord& mail)
{
    SQLite::Statement insert(db_, "INSERT INTO mail (player, sender, message, message_kr, item_type, item_count, "
                                  "sent_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, playerIdx);
    insert.bind(2, mail.sender);
    insert.bind(3, mail.message);
    insert.bind(4, mail.messageKr);
    insert.bind(5, mail.itemType);
    insert.bind(6, mail.itemCount);
    insert.bind(7, mail.sentAt);
    insert.exec();
}

std::vector<MailRecord> MailStore::waiting(int playerIdx, std::int64_t now)
{
    SQLite::Statement query(db_, std::string("SELECT ") + kMailColumns +
                                     " FROM mail WHERE player = ? AND received_at IS NULL AND sent_at >= ? "
                                     "ORDER BY sent_at DESC, idx DESC");
    query.bind(1, playerIdx);
    query.bind(2, keptSince(now));
    std::vector<MailRecord> mails;
    while (query.executeStep())
        mails.push_back(readMail(query));
    return mails;
}

// Another player's mail, taken mail and expired mail all give the same empty result, so the caller
// cannot tell them apart.
std::optional<MailRecord> MailStore::take(int playerIdx, int mailIdx, std::int64_t now)
{
    SQLite::Statement query(db_,
                            std::string("SELECT ") + kMailColumns +
                                " FROM mail WHERE idx = ? AND player = ? AND received_at IS NULL AND sent_at >= ?");
    query.bind(1, mailIdx);
    query.bind(2, playerIdx);
    query.bind(3, keptSince(now));
    if (!query.executeStep())
        return std::nullopt;
    MailRecord mail = readMail(query);
    SQLite::Statement update(db_, "UPDATE mail SET received_at = ? WHERE idx = ? AND received_at IS NULL");
    update.bind(1, now);
    update.bind(2, mailIdx);
    // The update repeats the `received_at` condition, and its row count confirms that this call
    // took the mail; otherwise the caller gets nothing to pay out.
    if (update.exec() != 1)
        return std::nullopt;
    return mail;
}

std::vector<MailRecord> MailStore::takeAll(int playerIdx, std::int64_t now)
{
    // The list has to be read before the update, which empties it. Both use the same `now` and
    // conditions, and the caller's transaction keeps new mail from slipping in between to be
    // marked without being returned.
    std::vector<MailRecord> mails = waiting(playerIdx, now);
    SQLite::Statement update(
        db_, "UPDATE mail SET received_at = ? WHERE player = ? AND received_at IS NULL AND sent_at >= ?");
    update.bind(1, now);
    update.bind(2, playerIdx);
    update.bind(3, keptSince(now));
    update.exec();
    return mails;
}

// Deletes just what waiting() would no longer show; mail that was taken stays in the table.
void MailStore::dropOld(int playerIdx, std::int64_t now)
{
    SQLite::Statement remove(db_, "DELETE FROM mail WHERE player = ? AND received_at IS NULL AND sent_at < ?");
    remove.bind(1, playerIdx);
    remove.bind(2, keptSince(now));
    remove.exec();
}

} // namespace kvs
