#include "portdb/repair/rebuild.h"

#include <algorithm>
#include <map>
#include <set>

#include "portdb/access/access_list.h"
#include "portdb/index/index.h"
#include "portdb/link/chain.h"
#include "portdb/repair/scan.h"
#include "portdb/repair/survey.h"
#include "portdb/storage/commit.h"
#include "portdb/table/catalog.h"
#include "portdb/table/fields.h"

namespace brevon::portdb {
namespace {

constexpr Stage After(Stage previous, int share) {
  return {previous.end(), static_cast<uint16_t>(kRebuildStage.span * share / 100)};
}
constexpr Stage kScanStage = After({kRebuildStage.start, 0}, 10);
constexpr Stage kTableStage = After(kScanStage, 5);
constexpr Stage kFieldStage = After(kTableStage, 4);
constexpr Stage kIndexStage = After(kFieldStage, 5);
constexpr Stage kRecordStage = After(kIndexStage, 55);
constexpr Stage kLinkStage = After(kRecordStage, 20);

/// The new file is committed whenever it has grown by this much. A file larger than this has the
/// largest chunks, and with those its buffer can grow as far as a file can.
constexpr uint32_t kCommitStep = 16 << 20;

Tag NewTag(Tag tag, uint16_t option) {
  const bool users_file = tag == DBFILETAG_USER || tag == DBFILETAG_USER_ALTERNATE;
  if (!users_file || option == DBREPAIR_TAG_KEEP) return tag;
  return option == DBREPAIR_TAG_USER ? DBFILETAG_USER : DBFILETAG_USER_ALTERNATE;
}

/// An interrupted commit has given out ids that the header's counter does not know of yet.
std::optional<uint32_t> FindNextId(const RepairJob& job) {
  const uint32_t counter = job.header.Get(header::kNextId);
  uint32_t next = counter;
  const ScanResult result = ScanObjects(job, kScanStage, nullptr, [&](const ScannedObject& object) {
    // What a free block holds there, or what is too far ahead, is no id.
    const uint32_t sequence = object.id.sequence;
    const bool plausible = object.tag != kFreeTag && sequence - counter < job.damaged.size();
    if (plausible) next = std::max(next, sequence + 1);
    return true;
  });
  if (result == ScanResult::kBroken) job.Ask(DBREPAIR_UNREADABLE);
  return result == ScanResult::kDone ? std::optional(next) : std::nullopt;
}

/// The old header without the marker and without anything that points into the file.
Object NewHeader(const RepairJob& job, uint32_t next_id) {
  constexpr Member<uint32_t> kMarkerWords{header::kCommitMarker.offset};
  constexpr Area kReserved{64, 40};
  Object image = job.header;
  image.Set(object::kTag, NewTag(image.tag(), job.options.tagOption));
  for (const auto member : {kMarkerWords, header::kFirstAccessEntry, header::kFirstTable,
                            header::kLastTable, header::kFreeList}) {
    image.Set(member, 0);
  }
  std::ranges::fill(image.bytes(kReserved), 0);
  image.Set(header::kNextId, next_id);
  image.Set(header::kDefaultLevel, DBACCESS_OWNER);  // Until it is open.
  return image;
}

File* StartFile(const RepairJob& job, const FileName& work, const Object& image) {
  const HDIRCONTEXT context = job.options.context;
  auto buffer = Buffer::Open(job.opener, context, work, kWriteShared, true);
  if (!buffer || !buffer->Write(0, image.bytes()) || !buffer->Flush()) return nullptr;
  if (!job.Ask(DBREPAIR_PROGRESS, kScanStage.end())) return nullptr;
  buffer.reset();

  const Tag tags[] = {image.tag(), 0};
  File* const file = DBFILEOPEN(job.opener.owner, work.c_str(), tags, job.opener.transport, context,
                                DBACCESS_OWNER);
  if (!file) return nullptr;
  file->header.Set(header::kDefaultLevel, job.header.Get(header::kDefaultLevel));
  file->level = DBACCESS_OWNER;  // Whoever repairs, no record may be hidden from the rebuild.
  file->keep_stamps = true;
  file->locks.writes = 1;  // Nobody else knows the file.
  return file;
}

/// The number of links that these lost ends, each with the id of its partner, were ends of: two
/// ends that are joined through their partners are one link.
uint32_t CountLinks(const std::map<DBUNIQID, DBUNIQID>& ends) {
  std::map<DBUNIQID, DBUNIQID> leader;
  const auto lead = [&](DBUNIQID id) {
    while (leader.contains(id) && leader[id] != id) id = leader[id] = leader[leader[id]];
    return id;
  };
  for (const auto& end : ends) leader[end.first] = end.first;
  uint32_t links = static_cast<uint32_t>(ends.size());
  for (const auto& [id, partner] : ends) {
    if (!ends.contains(partner)) continue;
    const DBUNIQID a = lead(id);
    const DBUNIQID b = lead(partner);
    if (a == b) continue;
    leader[a] = b;
    --links;
  }
  return links;
}

/// The passes that fill the new file.
class Builder {
 public:
  /// A record by its table's type and its id.
  using Owner = std::pair<Tag, DBUNIQID>;

  Builder(const RepairJob& job, File& file) : job_(job), file_(file), survey_(job) {}

  bool Run() {
    return Pass(kTableStage, &Builder::NoteTableAndReferences) &&
           Pass(kFieldStage, &Builder::NoteFieldOrUser) && CreateTables() &&
           Pass(kIndexStage, &Builder::NoteIndexOrEnd) && SetSecondaries() && NameEnds() &&
           Pass(kRecordStage, &Builder::CopyRecord) && ChooseEnds() &&
           Pass(kLinkStage, &Builder::CopyLink) && Tally();
  }

 private:
  struct IndexNote {
    std::pair<uint32_t, bool> rank;
    Secondaries secondaries;
  };

  struct TablePlan {
    Object descriptor;
    std::map<uint16_t, Object> fields;
    std::map<uint16_t, IndexNote> indexes;
    Table* table = nullptr;           ///< Stays null for an inclusion.
    std::optional<uint32_t> counted;  ///< The records that the file says the table has.
    uint32_t seen = 0;                ///< Those that the rebuild came across, kept or not.
  };

  bool Pass(Stage stage, bool (Builder::*visit)(const ScannedObject&)) {
    return ScanObjects(job_, stage, &file_, std::bind_front(visit, this)) == ScanResult::kDone;
  }

  /// Gives `use` the object if it is of this kind and large enough.
  bool IfKind(const ScannedObject& object, Tag tag, uint32_t size, auto use) const {
    if (object.tag != tag || object.size < size) return true;
    std::optional<Object> image = ReadScanned(job_, object, size);
    return image && use(std::move(*image));
  }

  TablePlan* PlanOf(DBUNIQID id) {
    const auto found = plans_.find(id);
    return found == plans_.end() ? nullptr : &found->second;
  }

  Table* TableOf(DBUNIQID id) {
    const TablePlan* const plan = PlanOf(id);
    return plan ? plan->table : nullptr;
  }

  /// Runs a step that may be refused for what it was given, which is then left out. A failure of
  /// another kind, or one that comes after something was written, ends the repair.
  /// `dropped`, if given, counts what was left out.
  bool UnlessRefused(auto step, uint32_t* dropped = nullptr) {
    const uint64_t before = file_.buffer->generation();
    if (step()) return true;
    const RV error = OSERRORGETERRORVALUE();
    const bool refused = error == RV_Warning || error == RV_DuplicateValueInField ||
                         error == RV_FieldOverflow || error == RV_BadPath;
    if (!refused || file_.buffer->generation() != before) return false;
    OSERRORCLEARERROR();
    Drop(dropped);
    return true;
  }

  /// Counts one more of what was left out, where the caller counts. Returns true: the rebuild goes
  /// on.
  bool Drop(uint32_t* dropped) const {
    if (dropped) ++*dropped;
    return true;
  }

  uint32_t* DroppedRecords() const { return job_.losses ? &job_.losses->records : nullptr; }

  bool MakeRoom(uint32_t size) {
    const Buffer& buffer = *file_.buffer;
    if (buffer.size() - buffer.disk_size() + size <= kCommitStep) return true;
    const bool chunks_too_small = size > kCommitStep && buffer.size() <= kCommitStep;
    return (!chunks_too_small || FreeSpace(file_, buffer.size(), kCommitStep)) && CommitFile(file_);
  }

  /// Only a caller who counts the losses has the references followed.
  bool NoteTableAndReferences(const ScannedObject& object) {
    return (!job_.losses || survey_.Note(object)) && NoteTable(object);
  }

  bool NoteTable(const ScannedObject& object) {
    return IfKind(object, kTableTag, table_descriptor::kSize, [&](Object descriptor) {
      if (object.id.sequence == 0 || PlanOf(object.id)) return true;
      TablePlan plan{std::move(descriptor)};
      if (job_.losses && !IsInclusion(plan.descriptor))
        plan.counted = survey_.CountRecords(plan.descriptor);
      order_.push_back(&plans_.emplace(object.id, std::move(plan)).first->second);
      return true;
    });
  }

  static bool IsInclusion(const Object& descriptor) {
    return descriptor.Get(table_descriptor::kFileReference) != DBUNIQID{};
  }

  /// The id of the one table of the file, included ones aside, that has this type; nothing when
  /// none or several have it.
  std::optional<DBUNIQID> OneOfType(Tag tag) const {
    const auto of_type = [&](const auto& candidate) {
      return !IsInclusion(candidate.second.descriptor) &&
             candidate.second.descriptor.Get(table_descriptor::kType) == tag;
    };
    const auto found = std::ranges::find_if(plans_, of_type);
    const bool alone = found != plans_.end() &&
                       std::find_if(std::next(found), plans_.end(), of_type) == plans_.end();
    return alone ? std::optional(found->first) : std::nullopt;
  }

  /// Counts a record as the table's that it names or, if it names none, as the one table's of its
  /// type: whatever became of it, it was found.
  void CountFound(DBUNIQID table, Tag tag) {
    TablePlan* plan = PlanOf(table);
    if (const std::optional<DBUNIQID> one = plan ? std::nullopt : OneOfType(tag))
      plan = PlanOf(*one);
    if (plan) ++plan->seen;
  }

  /// The table that holds a record of this type that names that one: the one it names, if that has
  /// its type, or else the one table that has it. The tables are many, and few of them share a
  /// type, so a damaged id is seldom another table's of the same type.
  std::optional<DBUNIQID> HolderOf(DBUNIQID named, Tag tag) {
    const Table* const table = TableOf(named);
    if (table && table->type() == tag) return named;
    const std::optional<DBUNIQID> one = OneOfType(tag);
    return one && TableOf(*one) ? one : std::nullopt;
  }

  /// Notes which records the link ends name, at either side, and where each end with an id lies.
  bool NameEnds() {
    AdoptStrays();
    for (const auto& [offset, end] : ends_) {
      named_records_.insert(end.Get(link_end::kRecord));
      named_records_.insert(end.Get(link_end::kOtherRecord));
      end_ids_.emplace(end.id(), offset);
    }
    return true;
  }

  /// An object of a link end's size whose tag damage changed is the end of a link where an end
  /// names it as its partner and it names that end back: a reader finds it through its record's
  /// chain and reads no tag there. It is kept with the tag of an end.
  void AdoptStrays() {
    using namespace link_end;
    std::map<DBUNIQID, const Object*> by_id;
    for (const auto& [offset, end] : ends_) by_id.emplace(end.id(), &end);
    for (auto& [offset, stray] : strays_) {
      const auto partner = by_id.find(stray.Get(kPartner));
      if (partner == by_id.end() || partner->second->Get(kPartner) != stray.id() ||
          by_id.contains(stray.id())) {
        continue;
      }
      stray.Set(object::kTag, kLinkTag);
      adopted_.insert(stray.id());
      stray.Set(object::kId, OwnId(stray.id()));
      ends_.emplace(offset, std::move(stray));
    }
    strays_.clear();
  }

  /// The id that the record's links tell for a record whose own id no link names: every end of its
  /// chain names one other record as its own, and the partner of each names that record at its far
  /// side. Nothing when its id is named, or the ends do not agree.
  std::optional<DBUNIQID> IdTold(DBUNIQID id, uint32_t first_link) const {
    using namespace link_end;
    if (named_records_.contains(id)) return std::nullopt;
    std::optional<DBUNIQID> told;
    std::set<uint32_t> walked;
    for (uint32_t at = first_link; at != 0; at = ends_.at(at).Get(kNext)) {
      if (!ends_.contains(at) || !walked.insert(at).second) return std::nullopt;
      const Object& end = ends_.at(at);
      const auto partner = end_ids_.find(end.Get(kPartner));
      const bool confirmed = end.Get(kPartner) != DBUNIQID{} && partner != end_ids_.end() &&
                             ends_.at(partner->second).Get(kOtherRecord) == end.Get(kRecord);
      if (!confirmed || (told && *told != end.Get(kRecord))) return std::nullopt;
      told = end.Get(kRecord);
    }
    return told;
  }

  /// What the file says it held and the rebuild did not find. A count beyond what the file could
  /// hold is damaged itself, and tells nothing of how many records are missing.
  bool Tally() {
    if (!job_.losses) return true;
    const uint64_t room = survey_.LengthHeld() / record_header::kSize;
    uint64_t seen = 0;
    uint64_t missing = 0;
    bool implausible = false;
    for (const TablePlan* plan : order_) {
      seen += plan->seen;
      if (!plan->counted || *plan->counted <= plan->seen) continue;
      implausible |= *plan->counted > room;
      if (*plan->counted <= room) missing += *plan->counted - plan->seen;
    }
    const uint64_t unseen = room - std::min(room, seen);
    implausible |= missing > unseen;
    job_.losses->missing = static_cast<uint32_t>(std::min(missing, unseen));
    // An end that the rebuild took back is lost only if it was left out, and then counted so.
    for (const Object& end : survey_.LostEnds()) {
      if (!adopted_.contains(end.id())) LoseEnd(end);
    }
    job_.losses->links += CountLinks(lost_ends_);
    survey_.Tell(*job_.losses);
    job_.losses->uncounted_tables |= implausible;
    return true;
  }

  /// Notes an end that is not in the new file, or leads nowhere there.
  bool LoseEnd(const Object& end) {
    if (job_.losses) lost_ends_.emplace(end.id(), end.Get(link_end::kPartner));
    return true;
  }

  /// Whether the new file has the record with this id in the table with that one.
  bool Kept(DBUNIQID table_id, DBUNIQID record) {
    const Table* const table = TableOf(table_id);
    return table && kept_records_.contains({table->type(), record});
  }

  /// Whether the end leads from a record of the new file to the record, or the reference to the
  /// file, at its other side. A record in another file is out of sight.
  bool Reaches(const Object& end) {
    using namespace link_end;
    if (end.Get(kType) == 0 || !Kept(end.Get(kTable), end.Get(kRecord))) return false;
    if (end.Get(kFileReference) != DBUNIQID{})
      return kept_records_.contains({kFileReferenceTag, end.Get(kFileReference)});
    const TablePlan* const plan = PlanOf(end.Get(kOtherTable));
    return plan &&
           (IsInclusion(plan->descriptor) || Kept(end.Get(kOtherTable), end.Get(kOtherRecord)));
  }

  /// Decides which of the ends that the record pass came across the new file gets: those that lead
  /// somewhere, with a partner, if they have one in this file, that is kept and names them back.
  /// The others are left out, so that what a repair leaves out is gone from the new file, and
  /// another repair finds nothing to leave out.
  bool ChooseEnds() {
    MendLinks();
    std::map<DBUNIQID, const Object*> candidates;
    std::set<DBUNIQID> seen;
    for (const auto& [offset, end] : ends_) {
      // Of two ends with one id, the first is the one that its partner finds.
      if (seen.insert(end.id()).second && Reaches(end)) candidates.emplace(end.id(), &end);
    }
    // An end of type 0 is one that no reader follows: its partner is kept as a link of one side.
    for (auto& [id, candidate] : candidates) {
      const auto unread = end_ids_.find(candidate->Get(link_end::kPartner));
      if (unread == end_ids_.end() || candidate->Get(link_end::kPartner) == DBUNIQID{}) continue;
      const Object& partner = ends_.at(unread->second);
      if (partner.Get(link_end::kType) != 0 ||
          partner.Get(link_end::kRecord) != candidate->Get(link_end::kOtherRecord))
        continue;
      ends_.at(candidate->offset()).Set(link_end::kPartner, DBUNIQID{});
      unread_.insert(partner.id());
    }
    for (bool dropped = true; dropped;) {
      dropped = false;
      for (auto candidate = candidates.begin(); candidate != candidates.end();) {
        const Object& end = *candidate->second;
        const DBUNIQID partner = end.Get(link_end::kPartner);
        const auto other = candidates.find(partner);
        const bool alone = partner == DBUNIQID{} || end.Get(link_end::kFileReference) != DBUNIQID{};
        const bool partnered =
            alone || (other != candidates.end() && EndsMirror(end, *other->second));
        dropped |= !partnered;
        candidate = partnered ? std::next(candidate) : candidates.erase(candidate);
      }
    }
    for (auto end = ends_.begin(); end != ends_.end();) {
      const auto chosen = candidates.find(end->second.id());
      if (chosen != candidates.end() && chosen->second == &end->second) {
        ++end;
        continue;
      }
      if (!unread_.contains(end->second.id())) LoseEnd(end->second);
      end = ends_.erase(end);
    }
    ChainEnds();
    return true;
  }

  /// The record whose chain, as the damaged file has it, leads to each end.
  std::map<uint32_t, DBUNIQID> Placements() const {
    std::map<uint32_t, DBUNIQID> placed;
    for (const auto& [owner, first] : kept_records_) {
      for (uint32_t at = first; ends_.contains(at) && placed.emplace(at, owner.second).second;
           at = ends_.at(at).Get(link_end::kNext)) {
      }
    }
    return placed;
  }

  /// Mends the two ends of each link in what one tells again of the other. A reader checks that
  /// an end belongs to the record whose chain holds it, and follows it to the record and table at
  /// its far side; it follows neither an end's id, nor its partner's, nor the table that it names
  /// as its own. So where each end belongs to a kept record, and one names the other as its
  /// partner and leads to the other's record, the two are one link, and each end's record and id
  /// tell what the other should say of them.
  void MendLinks() {
    using namespace link_end;
    const std::map<uint32_t, DBUNIQID> placed = Placements();
    std::map<DBUNIQID, uint32_t> by_id;
    std::map<DBUNIQID, std::optional<uint32_t>> by_partner;  ///< Nothing when two name one end.
    for (const auto& [offset, end] : ends_) {
      by_id.emplace(end.id(), offset);
      const auto [named, first] = by_partner.emplace(end.Get(kPartner), offset);
      if (!first) named->second.reset();
    }
    // An end that a kept record's chain holds belongs to that record, though its own record's id
    // be damaged, where its partner leads back to that record.
    for (auto& [offset, end] : ends_) {
      const auto place = placed.find(offset);
      if (place == placed.end() || place->second == end.Get(kRecord)) continue;
      const auto named = by_id.find(end.Get(kPartner));
      const auto naming = by_partner.find(end.id());
      const auto leads_back = [&](uint32_t at) {
        return at != offset && ends_.at(at).Get(kOtherRecord) == place->second;
      };
      const bool confirmed =
          (end.Get(kPartner) != DBUNIQID{} && named != by_id.end() && leads_back(named->second)) ||
          (naming != by_partner.end() && naming->second && leads_back(*naming->second));
      if (confirmed) end.Set(kRecord, place->second);
    }
    // The table of the kept record that the end belongs to.
    const auto table_of = [&](uint32_t offset) -> std::optional<DBUNIQID> {
      const Object& end = ends_.at(offset);
      const auto kept = kept_tables_.find(end.Get(kRecord));
      const auto place = placed.find(offset);
      const bool misplaced = place != placed.end() && place->second != end.Get(kRecord);
      if (end.Get(kType) == 0 || kept == kept_tables_.end() || !kept->second || misplaced)
        return std::nullopt;
      return *kept->second;
    };
    // One end names the other as its partner, and either leads to the other's record or is named
    // back. An end whose damaged partner is another link's end leads elsewhere, and that end names
    // its own partner: the two are no link.
    const auto one_link = [&](const Object& one, const Object& two) {
      const auto names = [](const Object& a, const Object& b) {
        return a.Get(kPartner) == b.id() && b.id() != DBUNIQID{};
      };
      const auto leads = [&](const Object& a, const Object& b) {
        return names(a, b) && (a.Get(kOtherRecord) == b.Get(kRecord) || names(b, a));
      };
      return leads(one, two) || leads(two, one);
    };
    // The end that the end names as its partner, or else the one that names it.
    const auto partner_of = [&](const Object& end) -> std::optional<uint32_t> {
      const auto named = by_id.find(end.Get(kPartner));
      if (end.Get(kPartner) != DBUNIQID{} && named != by_id.end() &&
          one_link(end, ends_.at(named->second)))
        return named->second;
      const auto naming = by_partner.find(end.id());
      if (naming == by_partner.end() || !naming->second) return std::nullopt;
      return one_link(end, ends_.at(*naming->second)) ? naming->second : std::nullopt;
    };
    std::set<uint32_t> paired;
    for (auto& [offset, end] : ends_) {
      if (paired.contains(offset) || by_id.at(end.id()) != offset) continue;
      const std::optional<DBUNIQID> table = table_of(offset);
      const std::optional<uint32_t> other = table ? partner_of(end) : std::nullopt;
      if (!other || *other == offset || paired.contains(*other)) continue;
      Object& partner = ends_.at(*other);
      const std::optional<DBUNIQID> partner_table = table_of(*other);
      if (!partner_table) continue;
      const auto mirror = [](Object& one, DBUNIQID one_table, const Object& two,
                             DBUNIQID two_table) {
        one.Set(kTable, one_table);
        one.Set(kOtherRecord, two.Get(kRecord));
        one.Set(kOtherTable, two_table);
        one.Set(kFileReference, DBUNIQID{});
        one.Set(kPartner, two.id());
      };
      mirror(end, *table, partner, *partner_table);
      mirror(partner, *partner_table, end, *table);
      paired.insert({offset, *other});
    }
  }

  /// The record of the new file that a chosen end belongs to.
  Owner OwnerOf(const Object& end) {
    return {TableOf(end.Get(link_end::kTable))->type(), end.Get(link_end::kRecord)};
  }

  /// Orders the chosen ends of each record as its chain did, so that a repair changes no order in
  /// which a record's links are read. Those that the chain no longer reaches follow in the order of
  /// the file.
  void ChainEnds() {
    std::map<Owner, std::vector<uint32_t>> by_owner;
    for (const auto& [offset, end] : ends_) by_owner[OwnerOf(end)].push_back(offset);
    for (auto& [owner, offsets] : by_owner) {
      std::vector<uint32_t> chain;
      std::set<uint32_t> placed;
      for (uint32_t at = kept_records_.at(owner);
           std::ranges::binary_search(offsets, at) && placed.insert(at).second;
           at = ends_.at(at).Get(link_end::kNext)) {
        chain.push_back(at);
      }
      for (const uint32_t at : offsets) {
        if (!placed.contains(at)) chain.push_back(at);
      }
      chains_.emplace(offsets.front(), std::move(chain));
    }
  }

  bool NoteFieldOrUser(const ScannedObject& object) {
    const auto note_field = [&](Object field) {
      TablePlan* const plan = PlanOf(field.Get(field_descriptor::kTable));
      if (plan && DefinesField(field)) {
        field.Set(object::kId, OwnId(field.id()));
        plan->fields[field.Get(field_descriptor::kNumber)] = std::move(field);
      }
      return true;
    };
    const auto copy_user = [&](Object entry) {
      return MakeRoom(entry.size()) && WriteAclEntry(file_, std::move(entry));
    };
    return IfKind(object, kFieldTag, field_descriptor::kSize, note_field) &&
           IfKind(object, kAccessTag, access_entry::kSize, copy_user);
  }

  bool CreateTables() {
    return std::ranges::all_of(order_, [&](TablePlan* plan) {
      return IsInclusion(plan->descriptor) ? CreateInclusion(plan->descriptor) : CreateTable(*plan);
    });
  }

  bool AppendEmptied(Object& descriptor) {
    using namespace table_descriptor;
    for (const auto member :
         {kCommits, kConfidentialCommits, kFirstIndex, kFirstField, kTombstones}) {
      descriptor.Set(member, 0);
    }
    descriptor.Set(kFieldCount, 0);
    descriptor.Set(kFixedSize, record_header::kSize);
    return AppendDescriptor(file_, descriptor);
  }

  bool CreateInclusion(Object& descriptor) {
    const auto namesake =
        FindDescriptor(file_, LoadText(descriptor.bytes(table_descriptor::kName)));
    return namesake && (!namesake->empty() || AppendEmptied(descriptor));
  }

  bool CreateTable(TablePlan& plan) {
    const uint16_t wanted = plan.descriptor.Get(table_descriptor::kFieldCount);
    uint16_t count = 0;
    while (plan.fields.contains(count)) ++count;
    // Only an interrupted commit explains a missing field: it was adding that field, or adding or
    // deleting the whole table.
    if (count < wanted && !job_.interrupted()) return Fail(RV_Warning, "");
    if (count < kFirstOwnField) return true;

    if (!AppendEmptied(plan.descriptor)) return false;
    Table* const table = OpenTableOf(file_, plan.descriptor);
    if (!IsObject(table)) return false;
    plan.table = table;
    // The index on the id is what holds a table's records.
    Object& id_field = plan.fields[kUniqueIdField];
    id_field.Set(field_descriptor::kTypeAndFlags, kTypeUniqueId | kFieldIndexed);
    for (uint16_t number = 0; number < count; ++number) {
      if (!AppendField(*table, std::move(plan.fields[number]))) return false;
    }
    return true;
  }

  /// Every node of an index lists its secondary fields, but only the root's list is kept up to
  /// date. The root counts the most records.
  bool NoteIndex(const ScannedObject& object) {
    return IfKind(object, kBlockTag, Node::kHeaderSize, [&](const Object& node) {
      TablePlan* const plan = PlanOf(node.Get(Node::kTable));
      const uint16_t field = node.Get(Node::kField);
      if (!plan || field == kUniqueIdField || node.Get(Node::kLevel) != 0) return true;
      IndexNote note{{node.Get(Node::kTotal), node.Get(Node::kFlags) & Node::kInner}, {}};
      ByteReader list(node.bytes(Node::kSecondaries));
      for (uint16_t& secondary : note.secondaries) secondary = list.U16();
      IndexNote& best = plan->indexes[field];
      if (note.rank >= best.rank) best = note;
      return true;
    });
  }

  bool SetSecondaries() {
    for (const TablePlan* plan : order_) {
      for (const auto& index : plan->indexes) {
        const auto set = [&] {
          return DBINDEXSETSECONDARY(plan->table, index.first, index.second.secondaries.data());
        };
        if (plan->table && !UnlessRefused(set)) return false;
      }
    }
    return true;
  }

  /// An id that the new file's counter has yet to give out is one that damage made, which no
  /// reader follows: the object gets one of its own, so that no object made later shares it.
  DBUNIQID OwnId(DBUNIQID id) {
    return id.sequence < file_.header.Get(header::kNextId) ? id : NewId(file_);
  }

  bool NoteIndexOrEnd(const ScannedObject& object) {
    // No object of the library's has a tag below the lowest of its own: damage made it.
    const bool unknown = !IsRecordTag(object.tag) && object.tag < kFreeListTag;
    if (unknown && object.size == link_end::kSize && object.id.sequence != 0) {
      std::optional<Object> image = ReadScanned(job_, object, object.size);
      if (!image) return false;
      strays_.emplace(object.offset, std::move(*image));
    }
    return IfKind(object, kLinkTag, link_end::kSize,
                  [&](Object end) {
                    end.Set(object::kId, OwnId(end.id()));
                    ends_.emplace(object.offset, std::move(end));
                    return true;
                  }) &&
           NoteIndex(object);
  }

  bool CopyRecord(const ScannedObject& object) {
    if (!IsRecordTag(object.tag) || object.size < record_header::kSize) return true;
    std::optional<Object> image = ReadScanned(job_, object, object.size);
    if (!image) return false;
    if (object.id.sequence == 0) return true;
    CountFound(image->Get(record_header::kTable), object.tag);
    // A record tells its table and its id again through its type and its links; what they tell
    // mends the header, so that a reader finds the record as it did before.
    const std::optional<DBUNIQID> table_id =
        HolderOf(image->Get(record_header::kTable), object.tag);
    if (!table_id) return Drop(DroppedRecords());
    Table* const table = TableOf(*table_id);
    image->Set(record_header::kTable, *table_id);
    const uint32_t first_link = image->Get(record_header::kFirstLink);
    const DBUNIQID id = OwnId(IdTold(object.id, first_link).value_or(object.id));
    image->Set(object::kId, id);
    const auto store = [&] {
      if (!Store(*table, std::move(*image))) return false;
      kept_records_.emplace(Owner{object.tag, id}, first_link);
      const auto [kept, first] = kept_tables_.emplace(id, *table_id);
      if (!first && kept->second != *table_id) kept->second.reset();
      return true;
    };
    return MakeRoom(object.size) && UnlessRefused(store, DroppedRecords());
  }

  static bool Store(Table& table, std::optional<Object> image) {
    if (!ValuesAreSound(table.fields, *image)) return Fail(RV_Warning, "");
    if (image->Get(record_header::kFieldCount) > table.fields.size())
      image = Conform(table, *image);
    if (!image) return false;
    image->Set(object::kOffset, 0);
    image->Set(record_header::kFirstLink, 0);
    const RecordRef record(NewRecord(table, std::move(*image)));
    record.get()->keep_id = true;
    return record.Commit();
  }

  /// Stores the chosen ends of a record where the first of them lies. Each end goes in front of
  /// those stored before it, so the chain is stored from its last end.
  bool CopyLink(const ScannedObject& object) {
    const auto chain = chains_.find(object.offset);
    if (chain == chains_.end()) return true;
    const Object& first = ends_.at(chain->second.front());
    Table* const table = TableOf(first.Get(link_end::kTable));
    const RecordRef record(OpenRecordById(*table, first.Get(link_end::kRecord)));
    if (!record) {
      for (const uint32_t at : chain->second) LoseEnd(ends_.at(at));
      return !record.failed();
    }
    for (auto at = chain->second.rbegin(); at != chain->second.rend(); ++at) {
      Object& end = ends_.at(*at);
      if (!MakeRoom(end.size()) || !AddEnd(*record.get(), std::move(end))) return false;
    }
    return true;
  }

  const RepairJob& job_;
  File& file_;
  std::map<DBUNIQID, TablePlan> plans_;
  std::vector<TablePlan*> order_;  ///< As found in the file.
  Survey survey_;
  /// The records kept, with where their chains of link ends began in the damaged file.
  std::map<Owner, uint32_t> kept_records_;
  /// The tables of the records kept, by the records' ids; nothing for an id that two tables keep.
  std::map<DBUNIQID, std::optional<DBUNIQID>> kept_tables_;
  std::map<uint32_t, Object> ends_;       ///< The link ends to store, by their places.
  std::map<uint32_t, Object> strays_;     ///< Objects of unknown tags that may be link ends.
  std::set<DBUNIQID> adopted_;            ///< The ids of those taken as ends.
  std::set<DBUNIQID> named_records_;      ///< At either side of an end.
  std::map<DBUNIQID, uint32_t> end_ids_;  ///< The place of the first end with each id.
  std::set<DBUNIQID> unread_;             ///< Ends of type 0 whose partners are kept alone.
  /// The places of each record's ends in the order of its chain, by the place of its first end.
  std::map<uint32_t, std::vector<uint32_t>> chains_;
  // Only for a caller who counts the losses.
  std::map<DBUNIQID, DBUNIQID> lost_ends_;  ///< With the ids of their partners.
};

/// Lets the caller look at the new file, and change it.
void Present(const RepairJob& job, File& file) {
  const size_t count = file.tables.size();
  job.Ask(DBREPAIR_REBUILT, static_cast<uint16_t>(count), &file);
  for (size_t number = 0; number < std::min(count, file.tables.size()); ++number) {
    job.Ask(DBREPAIR_TABLE, static_cast<uint16_t>(number), file.tables[number]);
  }
}

}  // namespace

bool EndsMirror(const Object& end, const Object& partner) {
  using namespace link_end;
  return partner.Get(kPartner) == end.id() && partner.Get(kRecord) == end.Get(kOtherRecord) &&
         partner.Get(kTable) == end.Get(kOtherTable) &&
         partner.Get(kOtherRecord) == end.Get(kRecord) &&
         partner.Get(kOtherTable) == end.Get(kTable) && partner.Get(kFileReference) == DBUNIQID{};
}

bool ValuesAreSound(std::span<const Field> fields, const Object& record) {
  return std::ranges::all_of(fields, [&](const Field& field) {
    const std::optional<Value> value = FindValue(record, field);
    if (!value) return false;
    const bool overlaps_header = field.variable() && value->offset != 0 &&
                                 value->offset < record_header::kSize + field.slot_size();
    if (overlaps_header) return false;
    if (field.type().number != kTypeFileName) return true;
    return std::ranges::all_of(field.Elements(value->bytes), [&](ByteView name) {
      return field.Compare(name, name).has_value();
    });
  });
}

bool Rebuild(const RepairJob& job, const FileName& work) {
  const std::optional<uint32_t> next_id = FindNextId(job);
  if (!next_id) return false;
  const Unique<DBFILE, DBFILEFORCECLOSE> file(StartFile(job, work, NewHeader(job, *next_id)));
  if (!file || !Builder(job, *file.get()).Run()) return false;
  Present(job, *file.get());
  return WriteHeader(*file.get()) && CommitFile(*file.get());
}

}  // namespace brevon::portdb
