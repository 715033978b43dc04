#pragma once
// Why a journal could not be opened: where it lives cannot be made or
// written (a folder, a database's tables), another desk has it, it is not a
// journal, it is of another version, or its database cannot be reached (no
// driver, no server, no login). Journal::Failure to its users; a store
// answers with it without knowing Journal.

namespace desk {

enum class JournalFailure { None, Folder, InUse, Unreadable, OtherVersion, Unreachable };

} // namespace desk
