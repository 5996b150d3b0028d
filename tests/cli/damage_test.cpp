// What the command line and the agent say of a damaged calendar, and what a repair makes of it.

#include "platform/text.h"
#include "tests/cli/command_line.h"

namespace brevon::testing {
namespace {

TEST_F(CommandLine, RepairsAFileWhoseCommitWasInterrupted) {
  const std::string id = Invite(Invitation("Zoë", "2027-03-08T09:00", "Café\tplan\n€"));
  const std::string calendar =
      id + "\t2027-03-08T09:00\t60\tCafé plan €\tAnn (organiser), Zoë (no answer)\n";
  EXPECT_EQ(Do({"calendar", "--as", "Ann"}), calendar);

  InterruptCommit("users/ann.brv");
  EXPECT_THAT(Refusal({"calendar", "--as", "Ann"}),
              HasSubstr("The file " + site_.Path("users/ann.brv") +
                        " of Ann is damaged. Run \"brevon repair Ann\""));
  EXPECT_THAT(Do({"repair", "Ann"}), HasSubstr("Repaired."));
  EXPECT_EQ(Do({"calendar", "--as", "Ann"}), calendar);
  EXPECT_EQ(Do({"busy", "--as", "Zoë", "Ann", "--from", "2027-03-08", "--to", "2027-03-09"}),
            "2027-03-08T09:00\t2027-03-08T10:00\tbusy\n");
}

TEST_F(CommandLine, SaysWhyAFileCannotBeUsedOrRepaired) {
  const std::string file = site_.Path("users/ann.brv");
  const std::string whole = site_.Read("users/ann.brv");
  const struct {
    const char* damage;
    std::string content;
    std::string why;
  } kCases[] = {
      // Repair keeps a tag that is not a calendar's, so the file stays unusable.
      {"a foreign tag", std::string(whole).replace(0, 4, "XXXX"),
       "The file " + file + " is not a calendar file; restore it from a backup."},
      {"cut short", whole.substr(0, 600),
       "The file " + file + " ends in the middle of its data; restore it from a backup."},
      // Whatever a reader meets first in a file cut past its header, its start is whole.
      {"cut past its header", whole.substr(0, 513),
       "The file " + file + " ends in the middle of its data; restore it from a backup."},
      {"cut further on", whole.substr(0, 3000),
       "The file " + file + " ends in the middle of its data; restore it from a backup."},
      {"cut near its end", whole.substr(0, whole.size() - 100),
       "The file " + file + " ends in the middle of its data; restore it from a backup."},
      {"cut to less than a header", whole.substr(0, 100),
       "The file " + file + " is cut short, or blank at its start; restore it from a backup."},
      {"blank at its start", std::string(whole).replace(0, 4, 4, '\0'),
       "The file " + file + " is cut short, or blank at its start; restore it from a backup."},
      {"another kind of file, of a size that no database has",
       "\x89PNG\r\n\x1A\n" + std::string(8979, 'x'),
       "The file " + file + " is not a calendar file; restore it from a backup."},
  };
  for (const auto& [damage, content, why] : kCases) {
    SCOPED_TRACE(damage);
    site_.Write("users/ann.brv", content);
    const std::string refused = Refusal({"calendar", "--as", "Ann"});
    EXPECT_THAT(refused, HasSubstr(why));
    EXPECT_THAT(refused, ::testing::Not(HasSubstr("(RV_")));
    for (int run = 0; run < 2; ++run) {
      site_.Remove("users/ann.OLD");
      const std::string repaired = Refusal({"repair", "Ann"});
      EXPECT_THAT(repaired,
                  AllOf(HasSubstr("The file of Ann could not be repaired."), HasSubstr(why),
                        ::testing::Not(HasSubstr("Repaired.")), ::testing::Not(HasSubstr("(RV_"))));
      // A repair that kept a copy says where it is. A rebuild that does not open is undone, so the
      // copy holds the file as it is.
      if (damage == kCases[0].damage) {
        EXPECT_EQ(site_.Read("users/ann.brv"), content) << "a rebuild that does not open stayed";
      }
      if (site_.Exists("users/ann.OLD")) {
        EXPECT_THAT(repaired, HasSubstr("A copy of it is kept as " + site_.Path("users/ann.OLD")));
      }
    }
  }
}

TEST_F(CommandLine, EveryProgramGivesADamagedFileOneReason) {
  Do({"add-user", "Bob"});
  Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-09T09:00", "--minutes", "60",
          "--text", "Plan"});
  const std::string whole = site_.Read("users/bob.brv");
  const std::string file = site_.Path("users/bob.brv");
  const std::string copy = site_.Path("users/bob.OLD");
  const std::string copy_of_it = " A copy of it is kept as " + copy + ".";
  // The table that says whose tables are whose, under another name.
  const auto wide = [](std::string_view text) {
    std::string units;
    for (const char c : text) units += {c, '\0'};
    return units;
  };
  Damage("users/bob.brv", wide("__SECTIONS"), wide("__SECTIONZ"));
  const std::string renamed = site_.Read("users/bob.brv");
  // The first record that names Bob is the one that says which of the tables are his.
  site_.Write("users/bob.brv", whole);
  PlainFile plain(site_, "users/bob.brv");
  plain.bytes.at(AsText(plain.bytes).find(wide("Bob")) + 2) = 'x';
  plain.Save(site_, "users/bob.brv");
  const std::string unnamed = site_.Read("users/bob.brv");
  const struct {
    const char* damage;
    std::string content;
    std::string why;
    std::string kept;   ///< What the repair says of its copy.
    std::string after;  ///< What every later message says of it.
  } kCases[] = {
      {"cut short", whole.substr(0, 600),
       " ends in the middle of its data; restore it from a backup.", copy_of_it, copy_of_it},
      // Where readers meet another fault first, such as free space beyond the end.
      {"cut at a chunk", whole.substr(0, whole.size() - 2048),
       " ends in the middle of its data; restore it from a backup.", copy_of_it, copy_of_it},
      {"empty", "", " is cut short, or blank at its start; restore it from a backup.", "", ""},
      {"all zero", std::string(whole.size(), '\0'),
       " is cut short, or blank at its start; restore it from a backup.", copy_of_it, copy_of_it},
      {"another kind", "PK\x03\x04" + std::string(whole.size() - 4, 'z'),
       " is not a calendar file; restore it from a backup.", copy_of_it, copy_of_it},
      // Files that are whole as they stand, though no calendar, which a rebuild would only lay
      // out anew: they are left as they are, and no copy is kept.
      {"a table renamed", renamed, " is damaged beyond repair; restore it from a backup.", "", ""},
      {"its user's name changed", unnamed,
       " is not set up for group scheduling: the record that names its user is missing or "
       "damaged; restore it from a backup.",
       "", ""},
      {"the tag of another kind", "PK\x03\x04" + whole.substr(4),
       " is not a calendar file; restore it from a backup.", "", ""},
  };
  const Words busy = {"busy", "--as", "Ann", "Bob", "--from", "2027-03-01", "--to", "2027-03-30"};
  for (const auto& [damage, content, why, kept, after] : kCases) {
    SCOPED_TRACE(damage);
    site_.Remove("users/bob.OLD");
    site_.Write("users/bob.brv", content);
    const std::string reason = "The file " + file + why;
    EXPECT_EQ(Refusal({"calendar", "--as", "Bob"}), "brevon: " + reason + "\n");
    EXPECT_EQ(Refusal(busy), "brevon: " + reason + "\n");
    Do(Invitation("Bob", "2027-03-10T09:00"));
    EXPECT_THAT(RunToEnd({BuildPath("bin/BRVAGNT"), "--once"}).output,
                AllOf(HasSubstr("Error: " + reason + "\n"), ::testing::Not(HasSubstr("RV_"))));
    // An empty file has nothing to copy, and the repair stops before it keeps a copy.
    EXPECT_EQ(Refusal({"repair", "Bob"}),
              "brevon: The file of Bob could not be repaired. " + reason + kept + "\n");
    EXPECT_EQ(Refusal({"calendar", "--as", "Bob"}), "brevon: " + reason + after + "\n");
    EXPECT_EQ(Refusal(busy), "brevon: " + reason + after + "\n");
  }

  // A file of another kind put in place of a calendar that a repair rebuilt is not what the copy
  // holds.
  site_.Write("users/bob.brv", whole);
  InterruptCommit("users/bob.brv");
  site_.Remove("users/bob.OLD");
  EXPECT_THAT(Do({"repair", "Bob"}), HasSubstr("Repaired."));
  site_.Write("users/bob.brv", "PK\x03\x04" + whole.substr(4));
  EXPECT_EQ(Refusal({"calendar", "--as", "Bob"}),
            "brevon: The file " + file +
                " is not a calendar file; restore it from a backup. An earlier repair kept a copy "
                "of the file as it was then: " +
                copy + ".\n");
}

TEST_F(CommandLine, NamesTheCalendarWhoseDamageTheDatabaseGivesNoReasonFor) {
  Do({"add-user", "Bob"});
  Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-09T09:00", "--minutes", "60",
          "--text", "Plan"});
  const std::string whole = site_.Read("users/bob.brv");
  const std::string reason = "The file " + site_.Path("users/bob.brv") +
                             " of Bob is damaged. Run \"brevon repair Bob\" once nobody has it "
                             "open.";
  // The second half of the id by which the meeting's link finds its attendee, where the database
  // meets no record, which only a listing reads; and a table that now claims to come from another
  // file, which the agent meets too.
  const struct {
    int32_t tag;
    size_t at;
    bool met_by_agent;
    bool mended;
  } kCases[] = {{layout::kLinkTag, layout::link::kRecord + 4, false, true},
                {layout::kTableTag, layout::table::kFileReference + 5, true, false}};
  for (const auto& [tag, at, met_by_agent, mended] : kCases) {
    SCOPED_TRACE(tag);
    site_.Write("users/bob.brv", whole);
    site_.Remove("users/bob.OLD");
    DamageObject("users/bob.brv", tag, 0, at);
    EXPECT_EQ(Refusal({"calendar", "--as", "Bob"}), "brevon: " + reason + "\n");
    if (met_by_agent) {
      Do(Invitation("Bob", "2027-03-10T09:00"));
      EXPECT_THAT(RunToEnd({BuildPath("bin/BRVAGNT"), "--once"}).output,
                  AllOf(HasSubstr("Error: " + reason + "\n"), ::testing::Not(HasSubstr("RV_"))));
    }
    if (mended) {
      // The end lies in the meeting's chain, and its partner leads back to the meeting: the
      // repair gives the end its record again, and loses nothing.
      const ProgramResult repaired = Try({"repair", "Bob"});
      EXPECT_EQ(repaired.status, 0) << repaired.output;
      EXPECT_THAT(repaired.output, HasSubstr("Repaired."));
      EXPECT_THAT(Do({"calendar", "--as", "Bob"}), HasSubstr("\t60\tPlan\tBob (organiser), Ann"));
      EXPECT_THAT(Try({"repair", "Bob"}).output, HasSubstr("Nothing to mend"));
    }
  }
}

TEST_F(CommandLine, AReadPastTheEndOfAFileOfWholeLengthIsDamageThatARepairMends) {
  Do({"add-user", "Bob"});
  Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-09T09:00", "--minutes", "60",
          "--text", "Plan"});
  const Words calendar = {"calendar", "--as", "Bob"};
  const std::string listed = Do(calendar);
  const std::string whole = site_.Read("users/bob.brv");
  const std::string reason = "brevon: The file " + site_.Path("users/bob.brv") +
                             " of Bob is damaged. Run \"brevon repair Bob\" once nobody has it "
                             "open.\n";
  // An index node whose next one lies far beyond the end: the file is not cut short.
  const size_t nodes = PlainFile(site_, "users/bob.brv").ObjectsTagged(layout::kNodeTag).size();
  int refused = 0;
  for (size_t index = 0; index < nodes; ++index) {
    SCOPED_TRACE(index);
    site_.Write("users/bob.brv", whole);
    site_.Remove("users/bob.OLD");
    DamageObject("users/bob.brv", layout::kNodeTag, index, layout::node::kNext + 2);
    const ProgramResult result = Try(calendar);
    if (result.status == 0) continue;
    ++refused;
    EXPECT_EQ(result.output, reason);
    // Where the damaged node led on to the index that counts the records, the repair cannot tell
    // whether all were found, and owns up to that.
    const ProgramResult repaired = Try({"repair", "Bob"});
    EXPECT_THAT(repaired.status, ::testing::AnyOf(0, kLeftOut));
    EXPECT_THAT(repaired.output, HasSubstr("Repaired."));
    EXPECT_EQ(Do(calendar), listed);
  }
  EXPECT_GT(refused, 0);
}

TEST_F(CommandLine, TheAgentNamesTheCalendarWhoseFreeSpaceItCannotRead) {
  Do({"add-user", "Bob"});
  const std::string listed = Do({"calendar", "--as", "Bob"});
  // More entries than the list of free space has room for: reading is not hindered, but the agent
  // cannot find room for what it writes.
  PlainFile plain(site_, "users/bob.brv");
  constexpr uint32_t kCount = 24;
  plain.SetLong(plain.ObjectsTagged(layout::kFreeListTag).at(0).offset + kCount, 999);
  plain.Save(site_, "users/bob.brv");
  Do(Invitation("Bob", "2027-03-08T09:00"));
  const std::string reason = "The file " + site_.Path("users/bob.brv") +
                             " of Bob is damaged. Run \"brevon repair Bob\" once nobody has it "
                             "open.";
  EXPECT_THAT(RunToEnd({BuildPath("bin/BRVAGNT"), "--once"}).output,
              AllOf(HasSubstr("Error: " + reason + "\n"),
                    ::testing::Not(HasSubstr("could not be read and may be damaged")),
                    ::testing::Not(HasSubstr("RV_"))));
  EXPECT_EQ(Do({"calendar", "--as", "Bob"}), listed);
  const Words invitation = {"invite",           "--as",      "Bob", "--to",   "Ann", "--at",
                            "2027-03-09T09:00", "--minutes", "60",  "--text", "Plan"};
  EXPECT_EQ(Refusal(invitation), "brevon: " + reason + "\n");
  // A rebuild gives the file new free space.
  EXPECT_THAT(Do({"repair", "Bob"}), HasSubstr("Repaired."));
  Do(invitation);
}

TEST_F(CommandLine, ARepairThatCannotRebuildAFileThatStillOpensSaysSo) {
  Do({"add-user", "Bob"});
  const std::string id = Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-09T09:00",
                                 "--minutes", "60", "--text", "Plan"});
  const std::string listed = Do({"calendar", "--as", "Bob"});
  const std::string whole = site_.Read("users/bob.brv");
  // A table's descriptor that claims another size, and an index node that claims another size or
  // place: the file is of full length and lists as before, since it is read by the places that
  // others keep of these, but the walk through its objects stops there.
  const std::pair<int32_t, size_t> kDamages[] = {{layout::kTableTag, layout::object::kSize},
                                                 {layout::kNodeTag, layout::object::kSize},
                                                 {layout::kNodeTag, layout::object::kOffset}};
  for (const auto& [tag, at] : kDamages) {
    SCOPED_TRACE(::testing::Message() << tag << " at " << at);
    site_.Write("users/bob.brv", whole);
    site_.Remove("users/bob.OLD");
    DamageObject("users/bob.brv", tag, 0, at);
    const std::string damaged = site_.Read("users/bob.brv");
    const std::string repaired = Refusal({"repair", "Bob"});
    EXPECT_THAT(repaired,
                AllOf(HasSubstr("The file " + site_.Path("users/bob.brv") +
                                " is damaged beyond repair. It could not be rebuilt: the header "
                                "of the object at byte "),
                      HasSubstr(" makes no sense, so the walk through its objects could not go on "
                                "from there. The file is left as it was, and still opens: keep "
                                "using it, since a backup would restore it only without what has "
                                "changed since. A copy of it is kept as " +
                                site_.Path("users/bob.OLD") + ".\n"),
                      ::testing::Not(HasSubstr("restore it from a backup"))));
    EXPECT_EQ(site_.Read("users/bob.brv"), damaged);
    EXPECT_EQ(Do({"calendar", "--as", "Bob"}), listed);
  }
}

TEST_F(CommandLine, ARepairNeverReplacesTheCopyThatAnEarlierOneKept) {
  Invite(Invitation("Zoë", "2027-03-08T09:00"));
  const std::string whole = site_.Read("users/ann.brv");
  const auto interrupt = [&] {
    InterruptCommit("users/ann.brv");
    return site_.Read("users/ann.brv");
  };
  const std::string first_damage = interrupt();
  EXPECT_THAT(Do({"repair", "Ann"}), HasSubstr("Repaired."));
  EXPECT_EQ(site_.Read("users/ann.OLD"), first_damage);

  // Each earlier copy moves to the next free name before the repair keeps its own.
  const std::string second_damage = interrupt();
  EXPECT_THAT(Do({"repair", "Ann"}),
              HasSubstr("Repaired. The file as it was is kept as " + site_.Path("users/ann.OLD") +
                        ". The copy that an earlier repair kept is now " +
                        site_.Path("users/ann.1.OLD") + "."));
  site_.Write("users/ann.2.OLD", "another file of that name");
  const std::string third_damage = interrupt();
  EXPECT_THAT(Do({"repair", "Ann"}), HasSubstr("is now " + site_.Path("users/ann.3.OLD") + "."));
  EXPECT_EQ(site_.Read("users/ann.1.OLD"), first_damage);
  EXPECT_EQ(site_.Read("users/ann.2.OLD"), "another file of that name");
  EXPECT_EQ(site_.Read("users/ann.3.OLD"), second_damage);
  EXPECT_EQ(site_.Read("users/ann.OLD"), third_damage);

  // A repair that cannot have the file, which somebody has open, moves no copy.
  interrupt();
  const int open_file = open(site_.Path("users/ann.brv").c_str(), O_RDONLY);
  ASSERT_EQ(flock(open_file, LOCK_SH), 0);
  EXPECT_THAT(Refusal({"repair", "Ann"}), HasSubstr("is in use"));
  close(open_file);
  EXPECT_EQ(site_.Read("users/ann.OLD"), third_damage);
  EXPECT_FALSE(site_.Exists("users/ann.4.OLD"));

  // A copy that holds what the file holds now is no earlier one: a repair that gave up may run
  // again, and the copy stays where it is.
  site_.Write("users/ann.brv", whole.substr(0, 600));
  site_.Remove("users/ann.OLD");
  for (int run = 0; run < 2; ++run) {
    const std::string refused = Refusal({"repair", "Ann"});
    EXPECT_THAT(refused, AllOf(HasSubstr("ends in the middle of its data"),
                               ::testing::Not(HasSubstr("an earlier repair kept is now"))));
    EXPECT_EQ(site_.Read("users/ann.OLD"), whole.substr(0, 600));
  }
}

TEST_F(CommandLine, AdvisesARepairOnlyWhereOneCanHelp) {
  Do({"add-user", "Bob"});
  std::string zeroed = site_.Read("users/bob.brv");
  zeroed.replace(4096, 4096, 4096, '\0');
  site_.Write("users/bob.brv", zeroed);
  const std::string before = Refusal({"calendar", "--as", "Bob"});
  EXPECT_THAT(before, HasSubstr("Run \"brevon repair Bob\""));
  // The file is of full length: the walk through it met a header that makes no sense.
  EXPECT_THAT(Refusal({"repair", "Bob"}),
              AllOf(HasSubstr("The file " + site_.Path("users/bob.brv") +
                              " is damaged beyond repair. The header of the object at byte "),
                    HasSubstr("so the walk through its objects could not go on from there"),
                    ::testing::Not(HasSubstr("ends in the middle"))));

  // The repair has given up on the file as it is, and the copy that it kept is named.
  const std::string restore = BeyondRepair("bob");
  EXPECT_THAT(Refusal({"calendar", "--as", "Bob"}), HasSubstr(restore));
  Invite(Invitation("Bob", "2027-03-08T09:00"));
  const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
  EXPECT_THAT(agent.output,
              AllOf(HasSubstr("Error: " + restore), ::testing::Not(HasSubstr("brevon repair"))));

  // Another kind of file, whose size suits a database, is told as such however far it is read.
  std::string picture = "\x89PNG\r\n\x1A\n";
  for (int row = 0; picture.size() < 8192; ++row) picture += "IDAT" + std::to_string(row * 7919);
  site_.Write("users/bob.brv", picture.substr(0, 8192));
  site_.Remove("users/bob.OLD");
  const std::string repaired = Refusal({"repair", "Bob"});
  EXPECT_THAT(repaired, AllOf(HasSubstr("The file " + site_.Path("users/bob.brv") +
                                        " is not a calendar file; restore it from a backup."),
                              ::testing::Not(HasSubstr("brevon repair"))));
}

TEST_F(CommandLine, AdvisesNoSecondRepairOfARecordThatDisagreesWithItsPlace) {
  Invite(Invitation("Zoë", "2027-03-08T09:00"));
  // The attendee's record claims another size, which a listing meets when it reads the meeting's
  // people; the objects then no longer run to the file's end, which no repair rebuilds.
  constexpr int32_t kAttendeeType = 2049;
  DamageObject("users/ann.brv", kAttendeeType, 0, layout::object::kSize);
  EXPECT_THAT(Refusal({"calendar", "--as", "Ann"}),
              HasSubstr("The file " + site_.Path("users/ann.brv") +
                        " of Ann is damaged. Run \"brevon repair Ann\" once nobody has it open."));
  EXPECT_THAT(Refusal({"repair", "Ann"}),
              HasSubstr("The file " + site_.Path("users/ann.brv") +
                        " is damaged beyond repair. The header of the object at byte "));
  const std::string after = Refusal({"calendar", "--as", "Ann"});
  EXPECT_THAT(after, AllOf(HasSubstr(BeyondRepair("ann")), ::testing::Not(HasSubstr("epair it"))));
}

TEST_F(CommandLine, NamesTheDamagedCalendarWhoseBusyTimeIsAsked) {
  Do({"add-user", "Bob"});
  Invite(Invitation("Zoë", "2027-03-08T09:00"));
  std::string zeroed = site_.Read("users/ann.brv");
  zeroed.replace(4096, 4096, 4096, '\0');
  site_.Write("users/ann.brv", zeroed);
  EXPECT_THAT(Refusal({"busy", "--as", "Bob", "Ann", "--from", "2027-03-08", "--to", "2027-03-09"}),
              HasSubstr("The file " + site_.Path("users/ann.brv") + " of Ann is damaged."));
}

TEST_F(CommandLine, ARepairThatGivesUpSaysWhyAndWhereTheCopyIs) {
  // The descriptor of a field names no table that the file has. The calendar is read without it,
  // so a backup would only lose what changed since.
  const std::string listed = Do({"calendar", "--as", "Ann"});
  DamageObject("users/ann.brv", layout::kFieldTag, 0, layout::field::kTable);
  const std::string damaged = site_.Read("users/ann.brv");
  // As an earlier repair that gave up on another file of Ann's would have left it.
  site_.Write("users/ann.BAD", "");
  EXPECT_THAT(
      Refusal({"repair", "Ann"}),
      HasSubstr("The file of Ann could not be repaired. The file " + site_.Path("users/ann.brv") +
                " is damaged beyond repair. It could not be rebuilt from what it holds. The file "
                "is left as it was, and still opens: keep using it, since a backup would restore "
                "it only without what has changed since. A copy of it is kept as " +
                site_.Path("users/ann.OLD") + "."));
  EXPECT_EQ(site_.Read("users/ann.brv"), damaged);
  EXPECT_EQ(Do({"calendar", "--as", "Ann"}), listed);
  // The file still opens and lists, so it is used as it is, by the agent and by Ann's commands;
  // its mark says so, and keeps any damage that a delivery meets from being told as repairable.
  EXPECT_THAT(site_.Read("users/ann.BAD"), HasSubstr("The file still lists, and is left in use."));
  Invite({"invite", "--as", "Zoë", "--to", "Ann", "--at", "2027-03-09T09:00", "--minutes", "60",
          "--text", "Review"});
  Deliver();
  EXPECT_THAT(Do({"calendar", "--as", "Zoë"}),
              HasSubstr("\tReview\tZoë (organiser), Ann (accepted)\n"));
  EXPECT_THAT(Do({"calendar", "--as", "Ann"}), HasSubstr("\tReview\t"));

  // A calendar that has lost a table is told by its file, not by its user's name.
  Do({"add-user", "Bob"});
  // Only its header is left: a rebuild of it does not open, and the file as it was is put back,
  // so every program gives it the reason that it gave before the repair.
  site_.Write("users/bob.brv", site_.Read("users/bob.brv").substr(0, 512));
  const std::string cut = "The file " + site_.Path("users/bob.brv") +
                          " ends in the middle of its data; restore it from a backup. A copy of "
                          "it is kept as " +
                          site_.Path("users/bob.OLD") + ".";
  EXPECT_THAT(Refusal({"calendar", "--as", "Bob"}), HasSubstr(" ends in the middle of its data"));
  EXPECT_THAT(Refusal({"repair", "Bob"}), HasSubstr(cut));
  Invite(Invitation("Bob", "2027-03-08T09:00"));
  const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
  EXPECT_THAT(agent.output,
              AllOf(HasSubstr("Error: " + cut + "\n"), ::testing::Not(HasSubstr("The file Bob"))));
}

TEST_F(CommandLine, TheAgentWritesNothingIntoAFileThatARepairGaveUpOn) {
  Do({"add-user", "Bob", "--auto"});
  // Zoë, unlike Ann, files a non-delivery notice in her inbox rather than apply it.
  const auto invitation = [](const char* at, const char* text) {
    return Words{"invite", "--as",      "Zoë", "--to",   "Bob", "--at",
                 at,       "--minutes", "60",  "--text", text};
  };
  Invite(invitation("2027-03-08T09:00", "Budget"));
  Deliver();
  const std::string sound = site_.Read("users/bob.brv");
  // Bob's entry no longer names its own place. Only what reads that entry meets the damage, and a
  // repair, which walks every object, gives up.
  DamageObject("users/bob.brv", kEntryType, 0, layout::object::kOffset);
  const std::string damaged = site_.Read("users/bob.brv");
  EXPECT_THAT(Refusal({"repair", "Bob"}), HasSubstr("could not be repaired"));
  ASSERT_TRUE(site_.Read("users/bob.OLD") == damaged);
  const std::string beyond = BeyondRepair("bob");
  EXPECT_THAT(Refusal({"calendar", "--as", "Bob"}), HasSubstr(beyond));
  struct stat mark {};
  EXPECT_EQ(stat(site_.Path("users/bob.BAD").c_str(), &mark), 0) << "the repair left no mark";
  EXPECT_EQ(mark.st_mode & ACCESSPERMS, 0600u);

  // Nor does a command of Bob's, which tells the file as the agent does.
  const Words kWriting[] = {
      {"invite", "--as", "Bob", "--to", "Zoë", "--at", "2027-03-12T09:00", "--minutes", "30",
       "--text", "Mine"},
      {"cancel", "--as", "Bob", "999"},
  };
  for (const Words& words : kWriting) {
    SCOPED_TRACE(words[0]);
    EXPECT_THAT(Refusal(words), HasSubstr(beyond));
    EXPECT_TRUE(site_.Read("users/bob.brv") == damaged) << "the command wrote into the file";
  }

  // The request fails in both retry folders, as for any file that cannot be used, and on the last
  // try Zoë is told.
  Invite(invitation("2027-03-09T10:00", "Review"));
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
    EXPECT_EQ(agent.status, 0) << agent.output;
    EXPECT_TRUE(site_.Read("users/bob.brv") == damaged) << "the agent wrote into the file";
    EXPECT_THAT(agent.output, AllOf(HasSubstr("The calendar of Bob could not take the message"),
                                    ::testing::Not(HasSubstr("brevon repair"))));
    if (run < 2) {
      EXPECT_THAT(agent.output, HasSubstr("Error: " + beyond + MarkSays("bob") + "\n"));
    }
  }
  EXPECT_THAT(Do({"calendar", "--as", "Zoë"}),
              HasSubstr("\t2027-03-09T10:00\t60\tReview\tZoë (organiser), Bob (no answer)\n"));
  EXPECT_THAT(Do({"inbox", "--as", "Zoë"}),
              HasSubstr("\tnot delivered\tZoë\t2027-03-09T10:00\t60\tReview\t"));
  EXPECT_THAT(Refusal({"calendar", "--as", "Bob"}),
              AllOf(HasSubstr(beyond), ::testing::Not(HasSubstr("brevon repair"))));
  EXPECT_THAT(Refusal({"repair", "Bob"}), ::testing::Not(HasSubstr("an earlier repair kept")));
  EXPECT_FALSE(site_.Exists("users/bob.1.OLD"));
  EXPECT_TRUE(site_.Read("users/bob.OLD") == damaged);

  // A file restored from a backup is served again, though the copy stays beside it.
  site_.Write("users/bob.brv", sound);
  Invite(invitation("2027-03-10T12:00", "Lunch"));
  Deliver();
  EXPECT_THAT(Do({"calendar", "--as", "Zoë"}),
              HasSubstr("\tLunch\tZoë (organiser), Bob (accepted)\n"));
  EXPECT_THAT(Do({"calendar", "--as", "Bob"}), HasSubstr("\tLunch\t"));

  // So is a file that a repair rebuilt, whose copy holds it as it was.
  InterruptCommit("users/bob.brv");
  EXPECT_THAT(Do({"repair", "Bob"}), HasSubstr("Repaired."));
  Invite(invitation("2027-03-11T12:00", "Plan"));
  Deliver();
  EXPECT_THAT(Do({"calendar", "--as", "Zoë"}),
              HasSubstr("\tPlan\tZoë (organiser), Bob (accepted)\n"));
  EXPECT_FALSE(site_.Exists("users/bob.BAD"));

  // A repair of a sound file finds nothing to mend: the file, and the copy that the earlier repair
  // kept, stay as they are, and the file is served as before.
  // Every open counts its changes beside the file; the file and its copies are what matter.
  const auto bobs_files = [&] {
    auto files = Contents(site_.Path("users"));
    std::erase_if(files, [](const auto& file) {
      return !file.first.ends_with(".brv") && !file.first.ends_with(".OLD");
    });
    return files;
  };
  const auto before = bobs_files();
  EXPECT_THAT(Do({"repair", "Bob"}), HasSubstr("Nothing to mend"));
  EXPECT_TRUE(bobs_files() == before);
  Invite(invitation("2027-03-12T12:00", "Walk"));
  Deliver();
  EXPECT_THAT(Do({"calendar", "--as", "Zoë"}),
              HasSubstr("\tWalk\tZoë (organiser), Bob (accepted)\n"));
  EXPECT_THAT(Do({"calendar", "--as", "Bob"}), HasSubstr("\tWalk\t"));

  // A file that a repair can mend, beside a copy of just what it holds, as a repair that succeeded
  // keeps it: no repair gave up on it, so the advice is to repair, and the repair rebuilds it.
  InterruptCommit("users/bob.brv");
  site_.Write("users/bob.OLD", site_.Read("users/bob.brv"));
  EXPECT_THAT(Refusal({"calendar", "--as", "Bob"}),
              AllOf(HasSubstr("brevon repair"), ::testing::Not(HasSubstr("beyond repair"))));
  EXPECT_THAT(Do({"repair", "Bob"}), HasSubstr("Repaired."));
  EXPECT_THAT(Do({"calendar", "--as", "Bob"}), HasSubstr("\tWalk\t"));
}

TEST_F(CommandLine, TheAgentTellsAFileThatARepairGaveUpOnAsTheCommandsDo) {
  Do({"add-user", "Bob", "--auto"});
  Invite(Invitation("Bob", "2027-03-08T09:00"));
  Deliver();
  const std::string whole = site_.Read("users/bob.brv");
  // The object at `offset` names another place as its own.
  const auto misplaced = [&](uint32_t offset) {
    PlainFile plain(site_, "users/bob.brv");
    plain.bytes[offset + layout::object::kOffset] ^= 0x10;
    plain.Save(site_, "users/bob.brv");
    const std::string content = site_.Read("users/bob.brv");
    site_.Write("users/bob.brv", whole);
    return content;
  };
  const uint32_t entry = PlainFile(site_, "users/bob.brv").ObjectsTagged(kEntryType).at(0).offset;
  const struct {
    const char* damage;
    std::string content;
  } kCases[] = {
      // The agent could open the first file, though not the others.
      {"an entry that names another place", misplaced(entry)},
      {"a header that names another place", misplaced(0)},
      {"cut short", whole.substr(0, 600)},
  };
  for (const auto& [damage, content] : kCases) {
    SCOPED_TRACE(damage);
    site_.Write("users/bob.brv", content);
    site_.Remove("users/bob.OLD");
    Refusal({"repair", "Bob"});
    ASSERT_TRUE(site_.Read("users/bob.OLD") == content);
    const std::string told = Refusal({"calendar", "--as", "Bob"});
    EXPECT_THAT(told, AllOf(HasSubstr("A copy of it is kept as " + site_.Path("users/bob.OLD")),
                            ::testing::Not(HasSubstr("brevon repair"))));
    Invite(Invitation("Bob", "2027-03-09T09:00"));
    const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
    EXPECT_THAT(agent.output, AllOf(HasSubstr("Error: " + told.substr(told.find(' ') + 1)),
                                    ::testing::Not(HasSubstr("brevon repair"))));
    EXPECT_TRUE(site_.Read("users/bob.brv") == content) << "the agent wrote into the file";
  }
}

TEST_F(CommandLine, ARepairKeepsARecordWhoseTableOrIdItsTypeAndItsLinkTell) {
  const std::string id = Invite(Invitation("Zoë", "2027-03-08T09:00"));
  EXPECT_EQ(Do({"repair", "Ann"}),
            "Nothing to mend: the file of Ann is whole. It is left as it was, and no copy of it is "
            "kept.\n");
  EXPECT_FALSE(site_.Exists("users/ann.OLD"));
  const std::string whole = site_.Read("users/ann.brv");
  const std::string listed = Do({"calendar", "--as", "Ann"});
  // One damaged byte of the attendee's record: in the table that it names, which the file does
  // not have but the record's type tells, or in its id, which its link to the meeting tells. The
  // calendar lists as before, and the repair keeps the record and its link.
  constexpr int32_t kAttendeeType = 2049;
  for (const size_t at : {layout::record::kTable, layout::object::kId}) {
    SCOPED_TRACE(at);
    site_.Write("users/ann.brv", whole);
    site_.Remove("users/ann.OLD");
    DamageObject("users/ann.brv", kAttendeeType, 0, at);
    EXPECT_EQ(Do({"calendar", "--as", "Ann"}), listed);
    EXPECT_THAT(Do({"repair", "Ann"}), ::testing::Not(HasSubstr("could not")));
    EXPECT_EQ(Do({"calendar", "--as", "Ann"}),
              id + "\t2027-03-08T09:00\t60\tBudget\tAnn (organiser), Zoë (no answer)\n");
  }
}

TEST_F(CommandLine, ARepairOfAFileCutShortSaysHowManyRecordsItLacks) {
  EXPECT_THAT(Do({"repair", "--help"}), HasSubstr(std::to_string(kLeftOut) + " when"));
  // Two meetings a day for 20 days: enough for the file to span several units of growth.
  for (int day = 10; day < 30; ++day) {
    for (const char* hour : {"09", "14"}) {
      const std::string at = "2027-03-" + std::to_string(day) + "T" + hour + ":00";
      Invite(Invitation("Zoë", at.c_str(), at.c_str()));
    }
  }
  const std::string whole = site_.Read("users/ann.brv");
  const std::string calendar = Do({"calendar", "--as", "Ann"});
  // A record's tag is its table's type. The library's own objects have small negative tags, three
  // of which are tables' types as well.
  const auto records_in = [&](const std::string& file) {
    site_.Write("users/counted.brv", file);
    const auto objects = PlainFile(site_, "users/counted.brv").Objects();
    return std::ranges::count_if(objects, [](const PlainFile::Object& object) {
      constexpr int32_t kLowestOwnTag = -255, kLowestTableType = -9, kHighestTableType = -7;
      return object.offset != 0 &&
             (object.tag < kLowestOwnTag ||
              (object.tag >= kLowestTableType && object.tag <= kHighestTableType) ||
              object.tag >= 0);
    });
  };
  const auto whole_records = records_in(whole);
  // Cut at every boundary of the smallest chunks, and where no object ends.
  constexpr size_t kChunk = 2048;
  std::vector<size_t> lengths = {600, 9000, 12345, whole.size() - 8, whole.size() - 1};
  for (size_t length = kChunk; length <= whole.size(); length += kChunk) lengths.push_back(length);
  ASSERT_GT(whole.size(), 8 * kChunk);
  for (const size_t length : lengths) {
    SCOPED_TRACE(length);
    site_.Write("users/ann.brv", whole.substr(0, length));
    site_.Remove("users/ann.OLD");
    const ProgramResult repaired = Try({"repair", "Ann"});
    if (repaired.status == 0) {
      EXPECT_EQ(Do({"calendar", "--as", "Ann"}), calendar) << repaired.output;
      continue;
    }
    // A repair that could not rebuild the file, or rebuilt one that cannot be used, says why.
    if (repaired.status == 1) {
      EXPECT_THAT(repaired.output, ::testing::StartsWith("brevon: "));
      continue;
    }
    ASSERT_EQ(repaired.status, kLeftOut) << repaired.output;
    EXPECT_THAT(repaired.output,
                HasSubstr("Repaired. The file as it was is kept as " + site_.Path("users/ann.OLD") +
                          ". The file " + site_.Path("users/ann.brv") + " was cut short"));
    // What it could not find, and what it found and could not keep.
    long told = 0;
    const std::regex count("([0-9]+) records?\\b");
    for (std::sregex_iterator match(repaired.output.begin(), repaired.output.end(), count);
         match != std::sregex_iterator(); ++match) {
      told += std::stol((*match)[1]);
    }
    const long lost = whole_records - records_in(site_.Read("users/ann.brv"));
    if (repaired.output.find("more records may be missing") == std::string::npos) {
      EXPECT_EQ(told, lost) << repaired.output;
    } else {
      EXPECT_LE(told, lost) << repaired.output;
    }
  }
}

TEST_F(CommandLine, ARepairOwnsUpToWhateverOneDamagedByteMadeItLeaveOut) {
  // Where an entry of the access list keeps its level with a value of the directory's, and its
  // name.
  constexpr size_t kAccessLevel = 28, kAccessName = 32;
  for (int day = 10; day < 16; ++day) {
    const std::string at = "2027-03-" + std::to_string(day) + "T09:00";
    Invite(Invitation("Zoë", at.c_str(), at.c_str()));
  }
  const std::string whole = site_.Read("users/ann.brv");
  // What a repair must keep of the calendar: each entry with its attendees. A damaged text or time
  // is kept as it is.
  const auto entries_of = [](const std::string& listing) {
    Words entries;
    for (const std::string& row : Lines(listing))
      entries.push_back(row.substr(0, row.find('\t')) + row.substr(row.rfind('\t')));
    return entries;
  };
  const Words calendar = entries_of(Do({"calendar", "--as", "Ann"}));
  const PlainFile sound(site_, "users/ann.brv");
  // Who may do what: the level and the name of each entry of the access list.
  const auto access_of = [](const PlainFile& plain) {
    std::multiset<std::pair<uint32_t, std::u16string>> entries;
    for (const PlainFile::Object& entry : plain.ObjectsTagged(layout::kAccessTag)) {
      std::u16string name;
      for (size_t at = entry.offset + kAccessName; at + 1 < entry.offset + entry.size; at += 2) {
        const char16_t unit = Load<uint16_t>(plain.bytes, at);
        if (unit == 0) break;
        name += unit;
      }
      entries.emplace(plain.Long(entry.offset + kAccessLevel), name);
    }
    return entries;
  };
  const auto access = access_of(sound);
  ASSERT_FALSE(access.empty());
  const PlainFile::Object end = sound.ObjectsTagged(layout::kLinkTag).at(3);
  const PlainFile::Object entry = sound.ObjectsTagged(layout::kAccessTag).at(0);
  // What each must own up to: the only entry of the access list; nothing for the far side of a
  // link, the partner's id or the tag of a link end, which the link's other end tells again.
  const struct {
    size_t at;
    uint8_t flip;
    const char* lost;  ///< Empty when the repair keeps everything.
  } cases[] = {
      {end.offset + layout::link::kOtherRecord, 0x10, ""},
      {end.offset + layout::link::kPartner, 0x01, ""},
      {end.offset + layout::object::kTag, 0x10, ""},
      {entry.offset + layout::object::kTag, 0xFF, "1 entry of the access list"},
  };
  std::vector<std::tuple<size_t, uint8_t, const char*>> changes;
  for (const auto& [at, flip, lost] : cases) changes.emplace_back(at, flip, lost);
  // And one byte in every stretch of the file, changed in one of three ways.
  constexpr size_t kStride = 211;
  constexpr uint8_t kFlips[] = {0xFF, 0x01, 0x10};
  for (size_t at = 0; at < whole.size(); at += kStride)
    changes.emplace_back(at, kFlips[at / kStride % 3], nullptr);
  const std::regex owned_up("could not (find|keep) [0-9]+ |may be missing|missing too");
  for (const auto& [at, flip, lost] : changes) {
    SCOPED_TRACE(::testing::Message() << at << " ^ " << int{flip});
    PlainFile damaged = sound;
    damaged.bytes.at(at) ^= flip;
    damaged.Save(site_, "users/ann.brv");
    site_.Remove("users/ann.OLD");
    const ProgramResult repaired = Try({"repair", "Ann"});
    // No byte of a whole file makes it one that was cut.
    EXPECT_THAT(repaired.output, ::testing::Not(HasSubstr("cut short")));
    if (lost) {
      EXPECT_EQ(repaired.status, *lost ? kLeftOut : 0) << repaired.output;
    }
    // A repair that could not rebuild the file, or rebuilt one that cannot be used, says why.
    if (repaired.status == 1) {
      EXPECT_THAT(repaired.output, ::testing::StartsWith("brevon: "));
      continue;
    }
    if (repaired.status == kLeftOut) {
      EXPECT_THAT(repaired.output, HasSubstr("Repaired. The file as it was is kept as " +
                                             site_.Path("users/ann.OLD") + "."));
      EXPECT_THAT(repaired.output, HasSubstr(" file " + site_.Path("users/ann.brv")));
      EXPECT_TRUE(std::regex_search(repaired.output, owned_up)) << repaired.output;
      if (lost) {
        EXPECT_THAT(repaired.output, HasSubstr("could not keep " + std::string(lost)));
      }
      continue;
    }
    ASSERT_EQ(repaired.status, 0) << repaired.output;
    EXPECT_EQ(entries_of(Try({"calendar", "--as", "Ann"}).output), calendar) << repaired.output;
    EXPECT_EQ(access_of(PlainFile(site_, "users/ann.brv")), access) << repaired.output;
  }
}

TEST_F(CommandLine, NamesTheCalendarWhoseObjectIsNotWhatACommandReads) {
  Invite(Invitation("Zoë", "2027-03-08T09:00"));
  // The attendee's record no longer says that it is one, and reading the meeting's people finds it.
  constexpr int32_t kAttendeeType = 2049;
  DamageObject("users/ann.brv", kAttendeeType, 0, layout::object::kTag);
  const std::string named =
      "The file " + site_.Path("users/ann.brv") +
      " of Ann is damaged. Run \"brevon repair Ann\" once nobody has it open.";
  EXPECT_THAT(Refusal({"calendar", "--as", "Ann"}),
              AllOf(HasSubstr(named), ::testing::Not(HasSubstr("cut short"))));
  EXPECT_THAT(RepairLeavingOut("Ann"), HasSubstr("Repaired."));
  EXPECT_THAT(Do({"calendar", "--as", "Ann"}), HasSubstr("Budget\tAnn (organiser)\n"));
}

TEST_F(CommandLine, NamesEntriesWhoseStoredTimesCannotBeAndListsTheRest) {
  const auto stored = [](uint16_t year, char month, char day, char hour, char minute) {
    const char bytes[] = {
        static_cast<char>(year), static_cast<char>(year >> 8), month, day, hour, minute, 0, 0};
    return std::string(bytes, sizeof bytes);
  };
  const std::string year_word = Invite(Invitation("Zoë", "2027-03-08T09:00", "Budget"));
  const std::string day_byte = Invite(Invitation("Zoë", "2027-03-09T10:00", "Review"));
  const std::string backwards = Invite(Invitation("Zoë", "2027-03-10T11:00", "Lunch"));
  const std::string sound = Invite(Invitation("Zoë", "2027-03-11T09:00", "Plan"));
  // A record keeps its start and then its end.
  Damage("users/ann.brv", stored(2027, 3, 8, 9, 0) + stored(2027, 3, 8, 10, 0),
         stored(50421, 3, 8, 9, 0));
  Damage("users/ann.brv", stored(2027, 3, 9, 10, 0) + stored(2027, 3, 9, 11, 0),
         stored(2027, 3, 161, 10, 0));
  Damage("users/ann.brv", stored(2027, 3, 10, 11, 0) + stored(2027, 3, 10, 12, 0),
         stored(2027, 3, 10, 11, 0) + stored(2027, 3, 10, 10, 59));

  const std::string damage = "brevon: The file " + site_.Path("users/ann.brv") +
                             " of Ann is damaged: the start or end that it keeps for ID ";
  const ProgramResult listed = Try({"calendar", "--as", "Ann"});
  EXPECT_EQ(listed.status, 1);
  // Its errors may come before or after what it prints.
  EXPECT_THAT(Lines(listed.output),
              ::testing::UnorderedElementsAre(
                  sound + "\t2027-03-11T09:00\t60\tPlan\tAnn (organiser), Zoë (no answer)",
                  damage + year_word + ", " + day_byte + ", " + backwards +
                      " is no real date and time. Restore the file from a backup."));
  for (const std::string& id : {year_word, backwards}) {
    EXPECT_THAT(Refusal({"cancel", "--as", "Ann", id}), HasSubstr(damage + id + " is no real"));
    EXPECT_THAT(Refusal({"move", "--as", "Ann", id, "--at", "2027-03-12T09:00"}),
                HasSubstr(damage + id + " is no real"));
  }
  // Whether a meeting of that day would clash with it cannot be told.
  Do({"invite", "--as", "Zoë", "--to", "Ann", "--at", "2027-03-10T11:30", "--minutes", "60",
      "--text", "Clash"});
  const std::string logged = "Error: The calendar file " + site_.Path("users/ann.brv") +
                             " is damaged: the start or end that it keeps for ID " + backwards;
  EXPECT_THAT(RunToEnd({BuildPath("bin/BRVAGNT"), "--once"}).output,
              HasSubstr(logged + " is no real date and time."));

  // A rebuild keeps each record as it was stored, so the repair does not call the file sound.
  const ProgramResult repaired = Try({"repair", "Ann"});
  EXPECT_EQ(repaired.status, 1);
  EXPECT_THAT(
      repaired.output,
      AllOf(HasSubstr("brevon: The file of Ann was rebuilt, but a repair cannot mend what it "
                      "keeps. The file " +
                      site_.Path("users/ann.brv") + " of Ann is damaged"),
            HasSubstr(" is no real date and time. Restore the file from a backup. The file "
                      "as it was is kept as " +
                      site_.Path("users/ann.OLD") + "."),
            ::testing::Not(HasSubstr("Repaired."))));
  for (const std::string& id : {year_word, day_byte, backwards})
    EXPECT_THAT(repaired.output, HasSubstr(id));
  // From then on the copy is named as the file as it was before that repair.
  EXPECT_THAT(Refusal({"cancel", "--as", "Ann", backwards}),
              HasSubstr(damage + backwards +
                        " is no real date and time. Restore the file from a backup. An earlier "
                        "repair kept a copy of the file as it was then: " +
                        site_.Path("users/ann.OLD") + "."));
}

TEST_F(CommandLine, EndsTheProgressLineBeforeAFailure) {
  site_.Write("users/ann.brv", site_.Read("users/ann.brv").substr(0, 600));
  const ProgramResult result = RunOnTerminal({BuildPath("bin/brevon"), "repair", "Ann"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.output,
              ::testing::MatchesRegex("(\rRepairing: [0-9]+%)+\n"
                                      "brevon: The file of Ann could not be repaired\\. The file "
                                      "[^\n]* ends in the middle of its data; restore it from a "
                                      "backup\\. A copy of it is kept as [^\n]*/ann\\.OLD\\.\n"));
}

TEST_F(CommandLine, TheAgentNamesADamagedFileAndItsRemedy) {
  Do({"add-user", "Bob"});
  Do({"add-user", "Cleo"});
  Invite(Invitation("Bob,Cleo", "2027-03-08T09:00"));
  InterruptCommit("users/bob.brv");
  site_.Write("users/cleo.brv", site_.Read("users/cleo.brv").substr(0, 600));
  Do({"add-user", "Dan"});
  Do({"add-user", "Eve"});
  Invite(Invitation("Dan,Eve", "2027-03-09T09:00"));
  site_.Write("users/dan.brv", site_.Read("users/dan.brv").replace(0, 4, "XXXX"));
  site_.Write("users/eve.brv", site_.Read("users/eve.brv").substr(0, 100));
  const ProgramResult result = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
  EXPECT_THAT(
      result.output,
      AllOf(HasSubstr("Error: The file " + site_.Path("users/bob.brv") +
                      " of Bob is damaged. Run \"brevon repair Bob\" once nobody has it "
                      "open.\n"),
            HasSubstr("Error: The file " + site_.Path("users/cleo.brv") +
                      " ends in the middle of its data; restore it from a backup.\n"),
            // A repair keeps a file's tag, so it would not mend these two.
            HasSubstr("Error: The file " + site_.Path("users/dan.brv") +
                      " is not a calendar file; restore it from a backup.\n"),
            HasSubstr("Error: The file " + site_.Path("users/eve.brv") +
                      " is cut short, or blank at its start; restore it from a backup.\n"),
            ::testing::Not(HasSubstr("should be repaired")), ::testing::Not(HasSubstr("RV_"))));
}

TEST_F(CommandLine, EveryProgramTellsOneStateOfAFileInWordsWithOneRemedy) {
  Do({"add-user", "Bob"});
  Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-08T09:00", "--minutes", "60",
          "--text", "Plan", "--repeat", "weekly", "--until", "2027-04-30"});
  Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-09T10:00", "--minutes", "60",
          "--text", "Review"});
  Deliver();
  const std::string whole = site_.Read("users/bob.brv");
  const std::string file = site_.Path("users/bob.brv");
  const auto wide = [](std::string_view text) {
    std::string units;
    for (const char c : text) units += {c, '\0'};
    return units;
  };
  const auto stored = [](uint16_t year, char month, char day, char hour, char minute) {
    const char bytes[] = {
        static_cast<char>(year), static_cast<char>(year >> 8), month, day, hour, minute, 0, 0};
    return std::string(bytes, sizeof bytes);
  };
  // The zero that ends a table's name in the catalog, made a letter by its low or its high byte.
  const auto name_end = [&](std::string_view name, std::string_view letter) {
    return [=, this] {
      Damage("users/bob.brv", wide(name) + std::string(2, '\0'), wide(name) + std::string(letter));
    };
  };
  const auto impossible_start = [&] {
    Damage("users/bob.brv", stored(2027, 3, 9, 10, 0) + stored(2027, 3, 9, 11, 0),
           stored(50421, 3, 9, 10, 0));
  };
  const auto broken_header = [&] {
    DamageObject("users/bob.brv", layout::kTableTag, 0, layout::object::kSize);
  };
  const struct {
    const char* damage;
    std::function<void()> make;
  } kDamages[] = {
      {"the end of the series table's name", name_end("__REPEAT", "A")},
      {"the other byte of that end", name_end("__REPEAT", std::string_view("\0A", 2))},
      {"the end of the section table's name", name_end("__SECTIONS", "x")},
      {"an impossible start and a broken object header",
       [&] {
         impossible_start();
         broken_header();
       }},
      {"an impossible start", impossible_start},
      {"a broken object header", broken_header},
      {"an interrupted commit",
       [&] { site_.Write("users/bob.brv", std::string(whole).replace(24, 1, "\xFF")); }},
      {"cut short", [&] { site_.Write("users/bob.brv", whole.substr(0, 600)); }},
  };

  const std::string kRemedies[] = {"brevon repair", "keep using it", "from a backup"};
  // The one remedy that a report gives, as the index of its words.
  const auto remedy_of = [&](const std::string& told) {
    std::optional<size_t> remedy;
    for (size_t index = 0; index < std::size(kRemedies); ++index) {
      if (told.find(kRemedies[index]) == told.npos) continue;
      EXPECT_FALSE(remedy) << "more than one remedy: " << told;
      remedy = index;
    }
    EXPECT_TRUE(remedy) << "no remedy: " << told;
    return remedy.value_or(0);
  };
  // The reason, as it stands after the file's path, told alike of a file and of its user's file,
  // without what follows of the copy that a repair kept.
  const auto reason_of = [&](std::string told) {
    told = told.substr(told.find(file) + file.size());
    if (told.starts_with(" of Bob")) told.erase(0, std::string_view(" of Bob").size());
    for (const char* copy : {" A copy of it", " The file as it was", " An earlier repair"})
      told = told.substr(0, told.find(copy));
    return told.substr(0, told.find('\n'));
  };
  // What every program says of Bob's file: the outputs that fail, and the agent's errors that name
  // the file.
  const auto tell = [&] {
    const Words kPrograms[] = {
        {"calendar", "--as", "Bob"},
        {"inbox", "--as", "Bob"},
        {"answer", "--as", "Bob", "999", "accept"},
        {"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-12T09:00", "--minutes", "30",
         "--text", "Mine"},
        {"busy", "--as", "Ann", "Bob", "--from", "2027-03-01", "--to", "2027-03-30"},
    };
    std::vector<std::string> told;
    for (const Words& words : kPrograms) {
      const ProgramResult result = Try(words);
      EXPECT_THAT(result.output, AllOf(::testing::Not(HasSubstr("RV_")),
                                       ::testing::Not(HasSubstr("which has no message")),
                                       ::testing::Not(HasSubstr("Success"))))
          << words[0];
      if (result.output.find(file) != std::string::npos) told.push_back(result.output);
      // Every failure but a message that is not there names the file that it could not use.
      if (result.status != 0 && words[0] != "answer") {
        EXPECT_THAT(result.output, HasSubstr(file)) << words[0];
      }
    }
    Do(Invitation("Bob", "2027-03-15T14:00"));
    const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
    EXPECT_THAT(agent.output, AllOf(::testing::Not(HasSubstr("RV_")),
                                    ::testing::Not(HasSubstr("which has no message"))));
    for (const std::string& line : Lines(agent.output)) {
      if (line.find("Error: ") != line.npos && line.find(file) != line.npos) told.push_back(line);
    }
    return told;
  };
  // All reports of one state give one reason and one remedy.
  const auto one_remedy = [&](const std::vector<std::string>& told) -> std::optional<size_t> {
    for (const std::string& each : told) {
      EXPECT_EQ(remedy_of(each), remedy_of(told.front())) << each << "\nand\n" << told.front();
      EXPECT_EQ(reason_of(each), reason_of(told.front())) << each << "\nand\n" << told.front();
    }
    return told.empty() ? std::nullopt : std::optional(remedy_of(told.front()));
  };
  // A file that one program refuses as beyond repair is served by none, though the busy time needs
  // less of it than the calendar does.
  const auto serves_none = [&](const std::vector<std::string>& told) {
    if (std::ranges::none_of(told, [&](const std::string& each) {
          return each.find(file + " is damaged beyond repair; restore it") != each.npos;
        })) {
      return;
    }
    const ProgramResult busy =
        Try({"busy", "--as", "Ann", "Bob", "--from", "2027-03-01", "--to", "2027-03-30"});
    EXPECT_NE(busy.status, 0) << busy.output;
  };

  for (const auto& [damage, make] : kDamages) {
    SCOPED_TRACE(damage);
    site_.Write("users/bob.brv", whole);
    for (const char* left : {"users/bob.OLD", "users/bob.1.OLD", "users/bob.BAD"})
      site_.Remove(left);
    make();
    const std::vector<std::string> before = tell();
    one_remedy(before);
    serves_none(before);
    const ProgramResult repaired = Try({"repair", "Bob"});
    EXPECT_THAT(repaired.output, AllOf(::testing::Not(HasSubstr("RV_")),
                                       ::testing::Not(HasSubstr("which has no message")),
                                       ::testing::Not(HasSubstr("Success"))));
    const std::vector<std::string> after = tell();
    const std::optional<size_t> remedy = one_remedy(after);
    serves_none(after);
    // A repair that did not make the file sound tells it as every program then does.
    if (repaired.status != 0) {
      EXPECT_THAT(repaired.output, HasSubstr(file));
      if (remedy) {
        EXPECT_EQ(remedy_of(repaired.output), *remedy) << repaired.output;
        std::string named = repaired.output;
        for (size_t at = named.find(file + " of Bob"); at != named.npos;
             at = named.find(file + " of Bob"))
          named.erase(at + file.size(), std::string_view(" of Bob").size());
        EXPECT_THAT(named, HasSubstr(reason_of(after.front())));
      }
    }
  }
}

TEST_F(CommandLine, ASecondRepairFindsNothingLeftToLeaveOutAndChangesNoEntry) {
  for (int day = 10; day < 30; ++day) {
    const std::string at = "2027-03-" + std::to_string(day) + "T09:00";
    Invite(Invitation(day % 2 ? "Zoë" : "Library", at.c_str(), at.c_str()));
  }
  const PlainFile sound(site_, "users/ann.brv");
  const auto ends = sound.ObjectsTagged(layout::kLinkTag);
  ASSERT_GT(ends.size(), 20u);
  // Every word of a link end that tells where it belongs and what it leads to.
  constexpr size_t kWords[] = {layout::object::kTag,    layout::object::kId,
                               layout::link::kPrevious, layout::link::kNext,
                               layout::link::kRecord,   layout::link::kOtherRecord,
                               layout::link::kPartner};
  int repaired = 0;
  for (size_t index = 0; index < ends.size(); index += 11) {
    for (const size_t word : kWords) {
      {
        const uint8_t flip = (index + word) % 2 ? 0x01 : 0x10;
        SCOPED_TRACE(::testing::Message()
                     << "end " << index << ", word " << word << " ^ " << int{flip});
        PlainFile damaged = sound;
        damaged.bytes.at(ends[index].offset + word) ^= flip;
        damaged.Save(site_, "users/ann.brv");
        site_.Remove("users/ann.OLD");
        const ProgramResult first = Try({"repair", "Ann"});
        if (first.status != 0 && first.status != kLeftOut) continue;
        ++repaired;
        const std::string calendar = Do({"calendar", "--as", "Ann"});
        const ProgramResult second = Try({"repair", "Ann"});
        EXPECT_EQ(second.status, 0) << first.output << second.output;
        EXPECT_THAT(second.output, ::testing::Not(HasSubstr("could not")));
        EXPECT_EQ(Do({"calendar", "--as", "Ann"}), calendar);
      }
    }
  }
  EXPECT_GT(repaired, 10);
}

TEST_F(CommandLine, BytesPastTheEndOfAFilesObjectsNeitherStopAProgramNorOutliveARepair) {
  Do({"add-user", "Bob"});
  // Enough meetings for the file to have grown, so that it ends in free space.
  for (int day = 10; day < 30; ++day) {
    const std::string at = "2027-03-" + std::to_string(day) + "T09:00";
    Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", at, "--minutes", "60", "--text", at});
  }
  const std::string whole = site_.Read("users/bob.brv");
  const PlainFile::Object last = PlainFile(site_, "users/bob.brv").Objects().back();
  ASSERT_EQ(last.tag, layout::kFreeTag);
  ASSERT_EQ(last.offset + last.size, whole.size());
  ASSERT_GT(last.size, 4096u);
  const Words calendar = {"calendar", "--as", "Bob"};
  const Words busy = {"busy", "--as", "Ann", "Bob", "--from", "2027-03-01", "--to", "2027-04-01"};
  const std::string listed = Do(calendar);
  const std::string busy_times = Do(busy);

  struct Shape {
    std::string name;
    std::string content;
    size_t past_end;  ///< The bytes that lie past the end of the objects.
  };
  std::vector<Shape> shapes;
  for (const size_t count : {1, 17, 511, 2048, 4096, 8192}) {
    std::string junk;
    for (size_t at = 0; at < count; ++at) junk += static_cast<char>(at * 7919 % 251 + 1);
    shapes.push_back({std::to_string(count) + " zeros", whole + std::string(count, '\0'), count});
    shapes.push_back({std::to_string(count) + " bytes of junk", whole + junk, count});
  }
  // Cut where only free space is lost: at each chunk past the head of the last free block, and
  // one sector short.
  constexpr size_t kChunk = 2048, kSector = 512;
  for (size_t length = (last.offset + layout::object::kNext + kChunk) / kChunk * kChunk;
       length < whole.size(); length += kChunk) {
    shapes.push_back({"cut to " + std::to_string(length), whole.substr(0, length), 0});
  }
  shapes.push_back({"cut by a sector", whole.substr(0, whole.size() - kSector), 0});

  // What the writers below add does not fit in the free space, so the file grows.
  const std::string longer_than_the_free_space(last.size + 1000, 'w');
  const std::string dropped_sentence = " past the end of its objects";
  const auto dropped = [&](size_t count) {
    return "The file " + site_.Path("users/bob.brv") + " had " + std::to_string(count) +
           (count == 1 ? " byte past the end of its objects; the repair dropped it."
                       : " bytes past the end of its objects; the repair dropped them.");
  };
  const auto set = [&](const std::string& content) {
    for (const std::string& name : site_.List("C:\\users")) {
      if (name.starts_with("bob.") && !name.ends_with(".brv")) site_.Remove("users/" + name);
    }
    site_.Write("users/bob.brv", content);
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    // What only reads it needs nothing past the end of the objects, and a repair drops that.
    set(shape.content);
    EXPECT_EQ(Do(calendar), listed);
    EXPECT_EQ(Do(busy), busy_times);
    ProgramResult repaired = Try({"repair", "Bob"});
    EXPECT_EQ(repaired.status, 0) << repaired.output;
    EXPECT_THAT(repaired.output, AllOf(HasSubstr("Repaired."),
                                       ::testing::Not(HasSubstr("restore it from a backup"))));
    if (shape.past_end != 0) {
      EXPECT_THAT(repaired.output, HasSubstr(dropped(shape.past_end)));
    } else {
      EXPECT_THAT(repaired.output, ::testing::Not(HasSubstr(dropped_sentence)));
    }
    EXPECT_EQ(Do(calendar), listed);
    const PlainFile::Object rebuilt_last = PlainFile(site_, "users/bob.brv").Objects().back();
    EXPECT_EQ(rebuilt_last.offset + rebuilt_last.size, site_.Read("users/bob.brv").size());
    repaired = Try({"repair", "Bob"});
    EXPECT_EQ(repaired.status, 0) << repaired.output;
    EXPECT_THAT(repaired.output, ::testing::Not(HasSubstr(dropped_sentence)));

    // What writes into it grows it from the end of its objects, so that they still lead from one
    // to the next, and a repair afterwards keeps every entry.
    set(shape.content);
    // A day of its own for each shape, for Ann keeps what she accepted before.
    const std::string date = std::to_string(&shape - shapes.data() + 10);
    const std::string day = "2027-04-" + date + "T";
    Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", day + "09:00", "--minutes", "60",
            "--text", longer_than_the_free_space});
    Do(Invitation("Bob", (day + "11:00").c_str(), "From Ann"));
    // Ann's answer comes back with the second pass.
    for (int pass = 0; pass < 2; ++pass) {
      const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
      EXPECT_THAT(agent.output, ::testing::Not(HasSubstr("Error:")));
    }
    const std::string written = Do(calendar);
    EXPECT_NE(written.find(longer_than_the_free_space + "\tBob (organiser), Ann (accepted)"),
              std::string::npos);
    EXPECT_THAT(Do({"inbox", "--as", "Bob"}), HasSubstr("From Ann"));
    repaired = Try({"repair", "Bob"});
    EXPECT_EQ(repaired.status, 0) << repaired.output;
    EXPECT_THAT(repaired.output, ::testing::Not(HasSubstr("restore it from a backup")));
    EXPECT_EQ(Do(calendar), written);
  }

  // Other damage is told as it is, whatever lies past the end of the objects.
  constexpr size_t kCommitMarker = 24;
  set(std::string(whole).replace(kCommitMarker, 1, "\xFF") + std::string(17, 'j'));
  EXPECT_EQ(Refusal(calendar), "brevon: The file " + site_.Path("users/bob.brv") +
                                   " of Bob is damaged. Run \"brevon repair Bob\" once nobody "
                                   "has it open.\n");
  const ProgramResult repaired = Try({"repair", "Bob"});
  EXPECT_EQ(repaired.status, 0) << repaired.output;
  EXPECT_THAT(repaired.output, HasSubstr(dropped(17)));
  EXPECT_EQ(Do(calendar), listed);
}

TEST_F(CommandLine, EveryProgramTellsAFileThatARepairGaveUpOnAsItsMarkSays) {
  Do({"add-user", "Bob"});
  for (const char* at : {"2027-03-08T09:00", "2027-03-09T09:00", "2027-03-10T09:00"}) {
    Invite(
        {"invite", "--as", "Bob", "--to", "Ann", "--at", at, "--minutes", "60", "--text", "Own"});
  }
  Invite(Invitation("Bob", "2027-03-11T09:00", "Waiting"));
  Deliver();
  const std::string message = FirstMessage("Bob");
  const std::string whole = site_.Read("users/bob.brv");
  // A record that names another place as its own: an entry, which every program reads, or an
  // attendee, which the listing reads and busy time does not. A repair, which walks every object,
  // gives up on both.
  constexpr int32_t kAttendeeType = 2049;
  for (const int32_t tag : {kEntryType, kAttendeeType}) {
    SCOPED_TRACE(tag);
    site_.Write("users/bob.brv", whole);
    site_.Remove("users/bob.OLD");
    DamageObject("users/bob.brv", tag, 1, layout::object::kOffset);
    const std::string damaged = site_.Read("users/bob.brv");
    EXPECT_THAT(Refusal({"repair", "Bob"}), HasSubstr("could not be repaired"));
    ASSERT_TRUE(site_.Exists("users/bob.BAD"));

    // One reason and one remedy from every program, with the mark that decides them named.
    const std::string told = "brevon: " + BeyondRepair("bob") + MarkSays("bob") + "\n";
    const Words kPrograms[] = {
        {"calendar", "--as", "Bob"},
        {"busy", "--as", "Ann", "Bob", "--from", "2027-03-01", "--to", "2027-03-30"},
        {"invite", "--as", "Bob", "--to", "Zoë", "--at", "2027-03-12T09:00", "--minutes", "30",
         "--text", "Mine"},
        {"inbox", "--as", "Bob"},
        {"answer", "--as", "Bob", message, "accept"},
    };
    for (const Words& words : kPrograms) {
      SCOPED_TRACE(words[0]);
      EXPECT_EQ(Refusal(words), told);
      EXPECT_TRUE(site_.Read("users/bob.brv") == damaged) << "the command wrote into the file";
    }
    Invite(Invitation("Bob", "2027-03-12T09:00"));
    const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
    EXPECT_THAT(agent.output, HasSubstr("Error: " + told.substr(told.find(' ') + 1)));
    EXPECT_TRUE(site_.Read("users/bob.brv") == damaged) << "the agent wrote into the file";
    // A mark that an earlier build left knows the file by its copy alone, and still holds.
    site_.Write("users/bob.BAD", "A repair gave up on " + site_.Path("users/bob.brv") +
                                     ", and kept a copy of it as " + site_.Path("users/bob.OLD") +
                                     ".\nWhile the file holds what that copy holds, no program "
                                     "writes into it. Restore it from a backup.\n");
    EXPECT_EQ(Refusal({"calendar", "--as", "Bob"}), told);
  }
}

TEST_F(CommandLine, AMarkSaysNothingOfAFileOtherThanTheOneThatItsRepairLeft) {
  Do({"add-user", "Bob", "--auto"});
  for (const char* at : {"2027-03-08T09:00", "2027-03-09T09:00", "2027-03-10T09:00"}) {
    Invite(
        {"invite", "--as", "Bob", "--to", "Ann", "--at", at, "--minutes", "60", "--text", "Own"});
  }
  Invite(Invitation("Bob", "2027-03-11T09:00", "Theirs"));
  Deliver();
  const std::string sound = site_.Read("users/bob.brv");
  constexpr int32_t kAttendeeType = 2049;
  constexpr size_t kCommitMarker = 24;

  // What every program says of Bob's file, and whether the agent wrote into it; each starts from
  // the same files, with the mark `mark` beside them or none.
  int probe = 0;
  const auto tell = [&](const std::string& content, const std::string& copy,
                        const std::optional<std::string>& mark) {
    const auto put = [&] {
      site_.Write("users/bob.brv", content);
      site_.Write("users/bob.OLD", copy);
      site_.Remove("users/bob.1.OLD");
      site_.Remove("users/bob.BAD");
      if (mark) site_.Write("users/bob.BAD", *mark);
    };
    const Words kPrograms[] = {
        {"calendar", "--as", "Bob"},
        {"busy", "--as", "Ann", "Bob", "--from", "2027-03-01", "--to", "2027-03-30"},
        {"invite", "--as", "Bob", "--to", "Zoë", "--at", "2027-03-12T09:00", "--minutes", "30",
         "--text", "Mine"},
        {"repair", "Bob"},
    };
    std::string told;
    for (const Words& words : kPrograms) {
      put();
      const ProgramResult result = Try(words);
      told += words[0] + " " + std::to_string(result.status) + ": " + result.output;
    }
    put();
    // Nothing left over from an earlier pass waits for the agent.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(site_.Path("mail/agent"))) {
      if (entry.is_regular_file()) std::filesystem::remove(entry.path());
    }
    // A new time each pass, so that the invitation is never one that the calendar already holds.
    const std::string at = "2027-04-" + std::to_string(1 + probe++ % 28) + "T09:00";
    Invite(Invitation("Bob", (at.size() == 15 ? at.substr(0, 8) + "0" + at.substr(8) : at).c_str(),
                      "Probe"));
    for (const std::string& line : Lines(RunToEnd({BuildPath("bin/BRVAGNT"), "--once"}).output)) {
      if (line.find("Error: ") != std::string::npos) told += line.substr(line.find("Error: "));
    }
    told += site_.Read("users/bob.brv") == content ? "\nkept" : "\nwritten";
    return told;
  };

  // A repair gives up on a file that no longer lists (an attendee names another place as its
  // own), and on one that still does (a field's descriptor names no table that the file has).
  const struct {
    const char* state;
    int32_t tag;
    size_t at;
  } kGivenUp[] = {
      {"no longer lists", kAttendeeType, layout::object::kOffset},
      {"still lists", layout::kFieldTag, layout::field::kTable},
  };
  std::vector<std::string> marks;
  for (const auto& [state, tag, at] : kGivenUp) {
    site_.Write("users/bob.brv", sound);
    site_.Remove("users/bob.OLD");
    DamageObject("users/bob.brv", tag, 0, at);
    Refusal({"repair", "Bob"});
    marks.push_back(site_.Read("users/bob.BAD"));
  }

  for (size_t given = 0; given < std::size(kGivenUp); ++given) {
    SCOPED_TRACE(kGivenUp[given].state);
    site_.Write("users/bob.brv", sound);
    site_.Remove("users/bob.OLD");
    DamageObject("users/bob.brv", kGivenUp[given].tag, 0, kGivenUp[given].at);
    const std::string left = site_.Read("users/bob.brv");
    // What follows the repair: the file restored from a backup, then damaged anew by one byte at
    // a few places, or set aside as a commit that was interrupted leaves it.
    std::vector<std::pair<std::string, std::string>> follow_ups;
    for (const size_t at : {size_t{kCommitMarker}, sound.size() / 3, sound.size() - 1000}) {
      std::string changed = sound;
      changed[at] = static_cast<char>(changed[at] ^ 0x5A);
      follow_ups.emplace_back("restored, then changed at " + std::to_string(at), changed);
    }
    if (kGivenUp[given].tag == layout::kFieldTag) {
      // A file left in use, written as it is used, beside the mark of the file as it was before
      // the write (a copy of the mark, say, that was restored with it): the mark says nothing.
      site_.Write("users/bob.BAD", marks[given]);
      Invite(Invitation("Bob", "2027-05-03T09:00", "Later"));
      Deliver();
      std::string written = site_.Read("users/bob.brv");
      ASSERT_NE(written, left) << "the agent did not write into the file";
      follow_ups.emplace_back("written", written);
      follow_ups.emplace_back("written, then interrupted",
                              written.replace(kCommitMarker, 1, "\xFF"));
    }
    for (const auto& [follow_up, content] : follow_ups) {
      SCOPED_TRACE(follow_up);
      EXPECT_EQ(tell(content, left, marks[given]), tell(content, left, std::nullopt));
    }
    // The sound file restored, beside the copy that the repair kept or one of just what it holds,
    // with the repair's own mark, an empty one that no repair wrote, or one that speaks of another
    // file.
    const std::pair<const char*, std::string> kMarks[] = {{"its own mark", marks[given]},
                                                          {"an empty mark", ""},
                                                          {"a foreign mark", marks[1 - given]}};
    for (const std::string& copy : {left, sound}) {
      SCOPED_TRACE(copy == sound ? "restored beside a copy of itself" : "restored");
      const std::string unmarked = tell(sound, copy, std::nullopt);
      EXPECT_THAT(unmarked, AllOf(::testing::StartsWith("calendar 0: "), HasSubstr("\nbusy 0: "),
                                  HasSubstr("\ninvite 0: "), HasSubstr("\nrepair 0: ")));
      for (const auto& [kind, mark] : kMarks) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(tell(sound, copy, mark), unmarked);
      }
    }
  }
}

TEST_F(CommandLine, WhatMeetsTheDamageOfAFileLeftInUseSaysWhatItsRepairSaid) {
  Do({"add-user", "Bob"});
  Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-08T09:00", "--minutes", "60",
          "--text", "Own"});
  Invite(Invitation("Bob", "2027-03-11T09:00", "Theirs"));
  Deliver();
  const std::string message = FirstMessage("Bob");
  const std::string listed = Do({"calendar", "--as", "Bob"});
  // The message in Bob's inbox names another place as its own: the calendar lists as before, the
  // inbox cannot be read, and a repair, which walks every object, gives up on the file and leaves
  // it in use.
  constexpr int32_t kInboxType = -16777221;
  DamageObject("users/bob.brv", kInboxType, 0, layout::object::kOffset);
  const std::string damaged = site_.Read("users/bob.brv");
  EXPECT_THAT(Refusal({"repair", "Bob"}),
              HasSubstr("The file is left as it was, and still opens: keep using it"));
  EXPECT_EQ(Do({"calendar", "--as", "Bob"}), listed);
  const std::string told =
      "brevon: The file " + site_.Path("users/bob.brv") +
      " is damaged beyond repair. It could not be rebuilt from what it holds. The file is left as "
      "it was, and still opens: keep using it, since a backup would restore it only without what "
      "has changed since. A copy of it is kept as " +
      site_.Path("users/bob.OLD") + "." + MarkSays("bob") + "\n";
  EXPECT_EQ(Refusal({"inbox", "--as", "Bob"}), told);
  EXPECT_EQ(Refusal({"answer", "--as", "Bob", message, "accept"}), told);
  EXPECT_TRUE(site_.Read("users/bob.brv") == damaged);
}

TEST_F(CommandLine, ARepairKeepsEveryLinkThatStillListsMendingTheEndThatNoReaderFollows) {
  for (int day = 10; day < 14; ++day) {
    const std::string at = "2027-03-" + std::to_string(day) + "T09:00";
    Invite(Invitation(day % 2 ? "Zoë" : "Zoë,Library", at.c_str(), at.c_str()));
  }
  const std::string calendar = Do({"calendar", "--as", "Ann"});
  const PlainFile sound(site_, "users/ann.brv");
  const auto ends = sound.ObjectsTagged(layout::kLinkTag);
  ASSERT_GE(ends.size(), 12u);
  namespace link = layout::link;
  // What an end holds of its own and of its partner that only the partner tells again: its tag,
  // its own id, its table's, the far record, the reference to another file, its partner's id. A
  // run of zeros wipes three of them at once.
  const struct {
    size_t at;
    size_t length;  ///< Of the run of zeros; 0 turns over some bits of one byte.
  } cases[] = {
      {layout::object::kId + 7, 0}, {layout::object::kId, 0},      {link::kTable + 1, 16},
      {link::kOtherRecord, 0},      {link::kOtherTable, 0},        {link::kFileReference + 7, 0},
      {link::kPartner, 0},          {link::kPartner + 7, 0},       {link::kFileReference + 4, 16},
      {link::kRecord + 5, 0},       {layout::object::kTag + 2, 0},
  };
  int whole = 0;
  const auto check = [&](const PlainFile& damaged) {
    whole += RepairKeepsAnnsCalendarWhereItStillLists(damaged, calendar);
  };
  for (size_t index = 0; index < ends.size(); ++index) {
    for (const auto& [at, length] : cases) {
      SCOPED_TRACE(::testing::Message() << "end " << index << ", byte " << at << ", " << length);
      PlainFile damaged = sound;
      uint8_t* const bytes = damaged.bytes.data() + ends[index].offset + at;
      if (length)
        std::fill_n(bytes, length, 0);
      else
        *bytes ^= 0x5A;
      check(damaged);
    }
  }
  // Each end that the calendar does not follow, in most of the ways.
  EXPECT_GT(whole, static_cast<int>(ends.size()) * 2);

  // A partner's id damaged into that of another link's end, which leads to the same record: the
  // two are no link, and each keeps its own partner.
  const auto id_at = [&](const PlainFile& file, size_t offset) {
    return std::pair(file.Long(offset), file.Long(offset + 4));
  };
  int borrowed = 0;
  for (const auto& end : ends) {
    const auto partner = id_at(sound, end.offset + link::kPartner);
    const auto other = std::ranges::find_if(ends, [&](const auto& candidate) {
      return candidate.offset != end.offset &&
             id_at(sound, candidate.offset + layout::object::kId) != partner &&
             id_at(sound, candidate.offset + link::kOtherRecord) ==
                 id_at(sound, end.offset + link::kRecord);
    });
    if (other == ends.end()) continue;
    SCOPED_TRACE(::testing::Message() << "end at " << end.offset << " names " << other->offset);
    PlainFile damaged = sound;
    damaged.SetLong(end.offset + link::kPartner, sound.Long(other->offset + layout::object::kId));
    whole = 0;
    check(damaged);
    borrowed += whole;
  }
  EXPECT_GT(borrowed, 0);
}

TEST_F(CommandLine, ARepairKeepsEveryRecordThatStillListsWhateverItsHeaderLostThatItsLinksTell) {
  for (int day = 10; day < 14; ++day) {
    const std::string at = "2027-03-" + std::to_string(day) + "T09:00";
    Invite(Invitation(day % 2 ? "Zoë" : "Zoë,Library", at.c_str(), at.c_str()));
  }
  const std::string calendar = Do({"calendar", "--as", "Ann"});
  const PlainFile sound(site_, "users/ann.brv");
  constexpr int32_t kAttendeeType = 2049;
  const auto attendees = sound.ObjectsTagged(kAttendeeType);
  ASSERT_GE(attendees.size(), 6u);
  // What a record's header names that its links and its table's index tell again: its table, and
  // its own id.
  const size_t cases[] = {layout::record::kTable,     layout::record::kTable + 3,
                          layout::record::kTable + 7, layout::object::kId,
                          layout::object::kId + 2,    layout::object::kTicks + 3};
  int whole = 0;
  for (size_t index = 0; index < attendees.size(); ++index) {
    for (const size_t at : cases) {
      SCOPED_TRACE(::testing::Message() << "attendee " << index << ", byte " << at);
      PlainFile damaged = sound;
      damaged.bytes[attendees[index].offset + at] ^= 0x5A;
      whole += RepairKeepsAnnsCalendarWhereItStillLists(damaged, calendar);
    }
  }
  EXPECT_GT(whole, static_cast<int>(attendees.size()));
}

TEST_F(CommandLine, OurOwnWriteIntoAFileLeftInUseKeepsWhatItsRepairSaid) {
  Do({"add-user", "Bob"});
  Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-08T09:00", "--minutes", "60",
          "--text", "Own"});
  Invite(Invitation("Bob", "2027-03-11T09:00", "Theirs"));
  Deliver();
  const std::string sound = site_.Read("users/bob.brv");
  const std::string message = FirstMessage("Bob");
  constexpr int32_t kInboxType = -16777221;
  DamageObject("users/bob.brv", kInboxType, 0, layout::object::kOffset);
  EXPECT_THAT(Refusal({"repair", "Bob"}),
              HasSubstr("The file is left as it was, and still opens: keep using it"));
  const auto told = AllOf(
      HasSubstr("brevon: The file " + site_.Path("users/bob.brv") +
                " is damaged beyond repair. It could not be rebuilt from what it holds. The file "
                "is left as it was, and still opens: keep using it"),
      HasSubstr(MarkSays("bob")), ::testing::Not(HasSubstr("brevon repair")));
  // Bob keeps using it: each entry that he makes is written into the file, which keeps the damage
  // that the repair gave up on, and every program that meets it still says so, the agent too.
  for (const char* at : {"2027-03-12T09:00", "2027-03-12T11:00"}) {
    SCOPED_TRACE(at);
    const std::string before = site_.Read("users/bob.brv");
    Invite(
        {"invite", "--as", "Bob", "--to", "Ann", "--at", at, "--minutes", "30", "--text", "Later"});
    EXPECT_NE(site_.Read("users/bob.brv"), before);
    EXPECT_THAT(Refusal({"inbox", "--as", "Bob"}), told);
    EXPECT_THAT(Refusal({"answer", "--as", "Bob", message, "accept"}), told);
  }
  Do(Invitation("Bob", "2027-03-15T14:00"));
  const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
  EXPECT_THAT(agent.output, AllOf(HasSubstr("keep using it"), HasSubstr(MarkSays("bob")),
                                  ::testing::Not(HasSubstr("brevon repair"))));
  // A file put back by other means is another file, of which the mark says nothing.
  site_.Write("users/bob.brv", sound);
  EXPECT_THAT(Do({"inbox", "--as", "Bob"}), ::testing::Not(HasSubstr("BAD")));
  EXPECT_THAT(Do({"answer", "--as", "Bob", message, "accept"}), ::testing::Not(HasSubstr("BAD")));
}

TEST_F(CommandLine, AFileWithoutItsUsersInboxIsToldAsDamagedByEveryProgram) {
  Do({"add-user", "Bob"});
  Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-08T09:00", "--minutes", "60",
          "--text", "Own"});
  Invite(Invitation("Bob", "2027-03-11T09:00", "Theirs"));
  Deliver();
  const auto wide = [](std::string_view text) {
    std::string units;
    for (const char c : text) units += {c, '\0'};
    return units;
  };
  // The zero that ends the name of Bob's inbox in the catalog, made a letter: the file has no
  // table of that name, and what a rebuild finds keeps the name that it has.
  Damage("users/bob.brv", wide("__INBOUND_Bob") + std::string(2, '\0'),
         wide("__INBOUND_Bob") + "x");
  const std::string told = BeyondRepair("bob").substr(0, BeyondRepair("bob").find(" A copy"));
  const Words kPrograms[] = {
      {"calendar", "--as", "Bob"},
      {"inbox", "--as", "Bob"},
      {"busy", "--as", "Ann", "Bob", "--from", "2027-03-01", "--to", "2027-03-30"},
  };
  for (const Words& words : kPrograms) EXPECT_THAT(Refusal(words), HasSubstr(told)) << words[0];
  Do(Invitation("Bob", "2027-03-15T14:00"));
  const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
  EXPECT_THAT(agent.output, AllOf(HasSubstr(told), ::testing::Not(HasSubstr("create tables"))));
  const ProgramResult repaired = Try({"repair", "Bob"});
  EXPECT_EQ(repaired.status, 1) << repaired.output;
  EXPECT_THAT(repaired.output, AllOf(HasSubstr(told), ::testing::Not(HasSubstr("Repaired."))));
  for (const Words& words : kPrograms) EXPECT_THAT(Refusal(words), HasSubstr(told)) << words[0];
}

TEST_F(CommandLine, ARepairOfAWholeFileFindsNothingToMendAndKeepsNoCopy) {
  site_.Write("plan.txt", "the plan");
  Invite(Invitation("Zoë", "2027-03-08T09:00"), {"--attach", site_.Path("plan.txt")});
  Invite(Invitation("Zoë", "2027-03-09T10:00", "Weekly"),
         {"--repeat", "weekly", "--until", "2027-04-06"});
  Invite(Invitation("Library", "2027-03-10T12:00", "Room"));
  Deliver();
  Do({"answer", "--as", "Zoë", FirstMessage("Zoë"), "accept"});
  Deliver();
  // The calendars, their copies, and what else a repair might leave: what counts an open's changes
  // changes with every open.
  const auto kept = [&] {
    auto files = Contents(site_.Path("users"));
    std::erase_if(files, [](const auto& file) {
      return file.first.ends_with(".GCF") || file.first.ends_with(".LCK");
    });
    return files;
  };
  const auto repair_whole = [&](const char* user) {
    SCOPED_TRACE(user);
    const Words calendar = {"calendar", "--as", user};
    const std::string listed = Do(calendar);
    const auto before = kept();
    EXPECT_EQ(Do({"repair", user}), std::string("Nothing to mend: the file of ") + user +
                                        " is whole. It is left as it was, and no copy of it is "
                                        "kept.\n");
    EXPECT_TRUE(kept() == before);
    EXPECT_EQ(Do(calendar), listed);
  };
  // Meetings with their attendees, a series, an attachment, a room and an answer; then each with
  // the copy that an earlier repair kept beside it.
  for (const char* user : {"Ann", "Zoë", "Library"}) repair_whole(user);
  for (const auto& [path, content] : kept()) {
    if (path.ends_with(".brv")) site_.Write(path.substr(0, path.size() - 3) + "OLD", "earlier");
  }
  for (const char* user : {"Ann", "Zoë", "Library"}) repair_whole(user);
  // A file that a repair rebuilt is whole, whichever repairs follow.
  InterruptCommit("users/ann.brv");
  site_.Remove("users/ann.OLD");
  EXPECT_THAT(Do({"repair", "Ann"}), HasSubstr("Repaired."));
  repair_whole("Ann");
  repair_whole("Ann");
}

TEST_F(CommandLine, AFileCutInsideTheUnusedRoomOfItsLastIndexNodeIsRepairedWithEveryEntry) {
  Do({"add-user", "Bob"});
  site_.Write("sent/plan.txt", "The plan, in three parts.\n");
  for (int meeting = 0; meeting < 4; ++meeting) {
    const std::string at = Format("2027-03-%02dT10:00", 1 + meeting);
    Invite(Invitation("Bob", at.c_str()), {"--attach", site_.Path("sent/plan.txt")});
  }
  Deliver();
  for (const std::string& number : FirstFields(Do({"inbox", "--as", "Bob"})))
    Do({"answer", "--as", "Bob", number, "accept"});
  Deliver();
  const std::string calendar = Do({"calendar", "--as", "Bob"});
  PlainFile plain(site_, "users/bob.brv");
  // The index of attachments by name grew to a node with room for many when it took its fourth;
  // free space follows it.
  const auto objects = plain.Objects();
  ASSERT_GE(objects.size(), 2u);
  const PlainFile::Object last = objects.end()[-2];
  ASSERT_EQ(last.tag, layout::kNodeTag) << "the make-up changed";
  ASSERT_EQ(objects.back().tag, layout::kFreeTag);
  const uint32_t used = layout::node::kHeaderSize +
                        (plain.Long(last.offset + layout::node::kCount) + 1) *
                            (layout::node::kEntryKey +
                             Load<uint16_t>(plain.bytes, last.offset + layout::node::kKeySize));
  // Past the entries in use, at a length that no whole file has.
  plain.bytes.resize((last.offset + used + 2047) / 2048 * 2048);
  ASSERT_LT(plain.bytes.size(), last.offset + last.size);
  plain.Save(site_, "users/bob.brv");
  EXPECT_EQ(Do({"calendar", "--as", "Bob"}), calendar);
  // A message too long for the free space that is left makes the file grow: past the node, whose
  // room comes back, so that a walk over the objects meets what the growth holds.
  const std::string text(4000, 'L');
  Invite(Invitation("Bob", "2027-04-01T09:00", text.c_str()));
  const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
  EXPECT_THAT(agent.output, ::testing::Not(HasSubstr("Error"))) << agent.output;
  const std::string inbox = Do({"inbox", "--as", "Bob"});
  EXPECT_THAT(inbox, HasSubstr("\t" + text.substr(0, 100)));
  const ProgramResult repair = Try({"repair", "Bob"});
  EXPECT_EQ(repair.status, 0) << repair.output;
  EXPECT_EQ(Do({"calendar", "--as", "Bob"}), calendar);
  EXPECT_EQ(Do({"inbox", "--as", "Bob"}), inbox);
  const ProgramResult second = Try({"repair", "Bob"});
  EXPECT_EQ(second.status, 0) << second.output;
}

}  // namespace
}  // namespace brevon::testing
