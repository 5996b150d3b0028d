// The dialogs of access control, driven as a person would: the access list, the password prompts
// and the warning about a network file without a password.

#include <deque>
#include <map>

#include "foundation/error_display.h"
#include "platform/dialog.h"
#include "platform/file_seam.h"
#include "portdb/legacy.h"
#include "services/address_book.h"
#include "services/ids/database.h"
#include "services/ids/directory.h"
#include "services/net.h"
#include "tests/portdb/access_test.h"
#include "tests/portdb/items.h"
#include "tests/portdb/legacy_file.h"
#include "tests/support/window_test.h"

namespace brevon::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace user;
namespace acl = ids::access_list;

// The button ids run against the levels: the higher the level, the lower the id.
constexpr uint16_t kLevelButton(DBACCESSLEVEL level) { return acl::kNoLevel - level; }

/// Runs steps one after another, each once the input that the one before queued has been played.
class Script : public std::enable_shared_from_this<Script> {
 public:
  // Nothing runs here yet. The first step is queued and comes up once something plays the queue,
  // usually the modal dialog that the test opens next. That is why tests call `Play` before the
  // call that blocks.
  static void Play(std::initializer_list<std::function<void()>> steps) {
    const auto script = std::make_shared<Script>();
    script->steps_.assign(steps.begin(), steps.end());
    Then([script] { script->Next(); });
  }

 private:
  void Next() {
    if (steps_.empty()) return;
    // The step leaves the queue before it runs, because it may block for long: a step can open a
    // modal dialog and play a second script inside it. The next step of this script is queued when
    // that returns.
    const std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
    // Queued after the step, so the input which the step sent is handled first. The closure also
    // holds the reference that keeps the script alive between steps.
    Then([self = shared_from_this()] { self->Next(); });
  }

  std::deque<std::function<void()>> steps_;
};

/// The dialog that is open now, and its controls.
HWND Dialog() { return GetActiveWindow(); }
// Asks the dialog through the registered help message. The context comes back as the result and
// the help file in the request, so a context from a different help file counts as 0.
uint32_t HelpContext() {
  OSHELPREQUEST request{};
  const auto context = static_cast<uint32_t>(
      SendMessage(Dialog(), RegisterWindowMessage(kHelpMessage), 0, ToParam(&request)));
  return request.fileStringId == ids::kDatabaseHelpFile ? context : 0;
}
HWND Control(uint16_t id) { return GetDlgItem(Dialog(), id); }
void ClickOn(uint16_t id) { Click(Control(id)); }

void ClickRow(HWND list, int16_t row) {
  RECT rect{};
  SendMessage(list, LB_GETITEMRECT, row, ToParam(&rect));
  // Aims at the vertical middle of the row, four pixels in from its left edge. The row has to be
  // scrolled into view for the click to land on it.
  Click(list, {rect.left + 4, (rect.top + rect.bottom) / 2});
}

/// Replaces the text of the edit that has the focus.
void Retype(uint16_t id, std::string_view text) {
  SetFocus(Control(id));
  // With the whole text selected, the first typed character replaces it.
  SendMessage(Control(id), EM_SETSEL, 0, kSelectAll);
  Type(text);
}

/// The prompt that is open now: the password typed, and Enter.
std::function<void()> Answer(std::string text) {
  return [text] {
    Type(text);
    Press(VK_RETURN);
  };
}

/// What a window shows now, without playing the input that is still queued.
Surface Look(HWND window) {
  // Painting is forced directly, so input waiting in the queue stays there and the picture shows
  // the state at this very step.
  UpdateWindow(window);
  return CaptureWindow(window);
}

void Shoot(const char* name) { SaveScreenshot(Look(Dialog()), name); }

// What the file keeps for a listed name: the level, and the kind that the directory gave, which is
// 0 for a person and `kDirRoom` for a room. `PrintTo` makes a failed comparison readable in the
// output of GoogleTest.
struct Entry {
  DBACCESSLEVEL level;
  uint16_t value;
  friend bool operator==(const Entry&, const Entry&) = default;
  friend void PrintTo(const Entry& e, std::ostream* out) { *out << e.level << "/" << e.value; }
};

/// The access list as the file holds it, by name, and its default level.
std::pair<std::map<std::string, Entry>, uint16_t> StoredList(
    const Site& site, std::map<std::string, uint32_t>* places = nullptr) {
  // Reads the file itself and not the open database, so the tests see what was really stored. The
  // entries form a linked list of file offsets that starts in the header and ends at 0. As the
  // result is keyed by name, two entries with one name would show up as one.
  const PlainFile plain(site);
  std::map<std::string, Entry> entries;
  for (uint32_t at = plain.Long(layout::header::kFirstAccessEntry); at != 0;
       at = plain.Long(at + layout::object::kNext)) {
    std::string name;
    // Names are stored as 16-bit characters up to a zero. Each is cut to one byte, which is enough
    // for the plain ASCII names used here.
    for (size_t c = at + layout::access::kName; Load<uint16_t>(plain.bytes, c) != 0;
         c += sizeof(char16_t))
      name += static_cast<char>(Load<uint16_t>(plain.bytes, c));
    entries[name] = {Load<uint16_t>(plain.bytes, at + layout::access::kLevel),
                     Load<uint16_t>(plain.bytes, at + layout::access::kDirectoryValue)};
    if (places) (*places)[name] = at;
  }
  return {entries, Load<uint16_t>(plain.bytes, layout::header::kDefaultLevel)};
}

/// Where the file holds the entry with this name; 0 when it has none.
uint32_t PlaceOf(const Site& site, const std::string& name) {
  std::map<std::string, uint32_t> places;
  StoredList(site, &places);
  return places.contains(name) ? places.at(name) : 0;
}

int16_t RowOf(const char* name) {
  // The search starts before the first row and compares whole names. A missing name gives a
  // negative result, which the tests use to tell that a row is gone.
  return SendMessage(Control(acl::kList), LB_FINDSTRINGEXACT, -1, ToParam(name));
}

std::string StoredPassword(const Site& site) {
  const PlainFile plain(site);
  const std::string_view field = AsText(
      ByteView(plain.bytes).subspan(layout::header::kPassword, layout::header::kPasswordSize));
  // The field has a fixed size and the password ends at the first zero byte. If there is none, the
  // whole field is the password; if it starts with one, the result is empty, which the tests read
  // as no password.
  return std::string(field.substr(0, field.find('\0')));
}

// Sets up a shared file that Ann created, with write access as the default level, and a directory
// that knows two people and a room. The access list therefore opens with three rows: the default
// row, Ann and the file's own name. Tests script the input first and then make the blocking call
// over `host_`.
class AccessDialogTest : public AccessTest {
 protected:
  AccessDialogTest() {
    FreezeAt(At(2027, 3, 8, 9));
    SetMessageBoxHandler([this](const MessageBoxRequest& box) {
      // Message boxes are answered at once, so they take no step of a script. Each leaves its text
      // and a line break here, which lets a test search the texts or count the boxes.
      messages_ += box.text + '\n';
      return kSafeAnswer;
    });
    EXPECT_TRUE(directory::AddEntry({.name = "Bob Ray"}) &&
                directory::AddEntry({.name = "Cy Moss"}) &&
                directory::AddEntry({.name = "Room 4", .kind = kDirRoom}));
    Create(kSharedFile, DBACCESS_WRITE);
  }

  /// Opens the file over the host window, as the program does.
  DatabaseFile Open(DBACCESSLEVEL wanted = DBACCESS_OWNER) const {
    return DatabaseFile(
        DBFILEOPEN(host_.window(), kSharedFile, kUserFileTags, nullptr, nullptr, wanted));
  }

  /// The level that the next open over the host grants, or minus its error.
  int GrantedHere(DBACCESSLEVEL wanted) const {
    // The file is opened over the host window, so a password prompt can appear and a script can
    // answer it. `Granted` passes no window by default and so covers the case where nobody can be
    // asked.
    const DatabaseFile file = Open(wanted);
    return file ? DBACLGETACCESSLEVEL(file.get()) : -TakeError();
  }

  Host host_{{640, 480}};
  std::string messages_;
};

// The script covers one whole session of the owner: adding a name, changing the default level and
// Bob's level, and setting a password after a first mismatch. The file is then checked directly,
// and reopened as several users to see that list and password are obeyed.
TEST_F(AccessDialogTest, AnOwnerSetsTheListAndThePasswordThatTheNextOpenObeys) {
  Surface typed_password, typed_again;
  Script::Play({
      [] { Shoot("access-list"); },
      // "Bob" is completed from the directory to "Bob Ray", which is added at the lowest level.
      [] { Retype(acl::kName, "Bob"); },
      [] {
        EXPECT_EQ(WindowText(Control(acl::kName)), "Bob Ray");
        ClickOn(kLevelButton(DBACCESS_LOWEST));
        ClickOn(acl::kAdd);
      },
      // Everyone else may read.
      [] { ClickRow(Control(acl::kList), 0); },
      [] {
        EXPECT_EQ(WindowText(Control(acl::kName)), "(Everyone else)");
        EXPECT_TRUE(IsDlgButtonChecked(Dialog(), kLevelButton(DBACCESS_WRITE)));
        ClickOn(kLevelButton(DBACCESS_READ));
        ClickOn(acl::kChange);
      },
      // With the default row selected, typing Bob's name selects his row, and Change is his.
      [] { Retype(acl::kName, "Bob Ray"); },
      [] {
        const HWND list = Control(acl::kList);
        const int16_t row = SendMessage(list, LB_GETCURSEL);
        EXPECT_EQ(ListItemText(list, row), "Bob Ray");
        RECT rect{};
        SendMessage(list, LB_GETITEMRECT, row, ToParam(&rect));
        const Surface shown = Look(list);
        // The pixel near the right edge lies beyond the text, so it has the highlight color only
        // if the row is drawn as selected. The list's own selection index alone would not prove
        // that.
        EXPECT_EQ(ToColor(shown.Row(rect.top + 2)[rect.right - 2]), GetSysColor(COLOR_HIGHLIGHT));
        EXPECT_TRUE(IsWindowEnabled(Control(acl::kChange)) && !IsWindowEnabled(Control(acl::kAdd)));
        ClickOn(kLevelButton(DBACCESS_WRITE));
        ClickOn(acl::kChange);
      },
      // Two passwords that differ are asked again; what is typed never shows.
      [] { ClickOn(acl::kPassword); },
      [&] {
        EXPECT_EQ(HelpContext(), ids::kPasswordHelp);
        Type("Sesame");
        // Queued between the typing and Enter: the picture is taken when the characters have
        // arrived and the prompt is still open. A direct capture would come before the typed text.
        Then([&] {
          Shoot("password");
          typed_password = Look(Control(ids::kPasswordText));
        });
        Press(VK_RETURN);
      },
      [&] {
        Type("Wombat");
        Then([&] {
          Shoot("verify-password");
          typed_again = Look(Control(ids::kPasswordText));
        });
        Press(VK_RETURN);
      },
      Answer("Sesame"),
      Answer("Sesame"),
      [] {
        Shoot("access-list-changed");
        ClickOn(IDOK);
      },
  });
  // The script plays inside this call, which returns when the last step has closed the dialog. The
  // temporary file is closed at the end of the statement, before the stored list is read.
  EXPECT_TRUE(DBACLMAINTAIN(host_.window(), Open().get()));

  EXPECT_THAT(messages_, HasSubstr("The two passwords differ"));
  EXPECT_THAT(messages_, HasSubstr("The password is set"));
  EXPECT_THAT(messages_, HasSubstr("The access list is changed"));
  // "Sesame" and "Wombat" have six letters each, so equal pictures mean that the field gives away
  // no more than the length. The count of black pixels rules out that both are merely empty.
  EXPECT_EQ(ToRows(typed_password), ToRows(typed_again));
  EXPECT_GT(CountPixels(typed_password, kBlack), 20);

  const auto [entries, default_level] = StoredList(site_);
  EXPECT_EQ(entries.at("Bob Ray"), (Entry{DBACCESS_WRITE, 0}));
  EXPECT_EQ(entries.at("Ann"), (Entry{DBACCESS_OWNER, 0}));
  EXPECT_EQ(default_level, DBACCESS_READ);
  EXPECT_EQ(StoredPassword(site_), "Sesame");

  // A user whom the directory does not vouch for gives the password, once, case and all.
  Become("Bob Ray", kDirUnverifiedUser);
  Script::Play({Answer("Sesame")});
  // Owner access is asked for, but the open succeeds with the lower level that the list grants.
  // Bob has write access by his own entry; Dee, who is not listed, gets the default level, read.
  EXPECT_EQ(GrantedHere(DBACCESS_OWNER), DBACCESS_WRITE);
  Script::Play({Answer("sesame")});
  EXPECT_EQ(GrantedHere(DBACCESS_OWNER), -RV_BadPassword);
  Become("Dee", kDirUnverifiedUser);
  Script::Play({Answer("Sesame")});
  EXPECT_EQ(GrantedHere(DBACCESS_OWNER), DBACCESS_READ);
  Script::Play({[] { Press(VK_ESCAPE); }});
  EXPECT_EQ(GrantedHere(DBACCESS_OWNER), -RV_UserTerminatedProcess);
  EXPECT_EQ(Granted(DBACCESS_READ), -RV_BadPassword);  // No window, so nobody is asked.
  // The lowest level is granted without a password, so this works even where no prompt can appear.
  EXPECT_EQ(Granted(DBACCESS_LOWEST), DBACCESS_LOWEST);
  // Ann is vouched for by the directory again, so no script is needed: the password set above is
  // not asked for.
  Become("Ann");
  EXPECT_EQ(GrantedHere(DBACCESS_OWNER), DBACCESS_OWNER);
}

// The owner button is pressed before the picker opens, yet the room is stored with write access.
// The level of a picked name comes from the file's default, not from the button chosen for the row
// selected earlier.
TEST_F(AccessDialogTest, ThePickerAddsNamesAtTheDefaultLevelWithTheirKind) {
  Script::Play({
      [] { ClickOn(kLevelButton(DBACCESS_OWNER)); },
      [] { ClickOn(acl::kNamesButton); },
      [] {
        const HWND picker = Dialog();
        ASSERT_FALSE(IsChild(GetParent(picker), Control(acl::kList)));
        // The active window is now the picker, so `Control` would search there. The controls of
        // the access list are reached through the picker's parent.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(GetParent(picker), acl::kNamesButton)));
        SaveScreenshot(CaptureWindow(nullptr), "name-picker");
        const HWND names = GetDlgItem(picker, ids::kPickerNames);
        ClickRow(names, SendMessage(names, LB_FINDSTRINGEXACT, -1, ToParam("Room 4")));
        // OK takes the name and leaves the picker open. That is why a separate step cancels it
        // before the access list is used again.
        Click(GetDlgItem(picker, IDOK));
      },
      [] { Click(GetDlgItem(Dialog(), IDCANCEL)); },
      [] {
        EXPECT_TRUE(IsWindowEnabled(Control(acl::kNamesButton)));
        EXPECT_EQ(WindowText(Control(acl::kName)), "Room 4");
        ClickOn(IDOK);
      },
  });
  EXPECT_TRUE(DBACLMAINTAIN(host_.window(), Open().get()));
  const auto [entries, default_level] = StoredList(site_);
  EXPECT_EQ(entries.at("Room 4"), (Entry{DBACCESS_WRITE, kDirRoom}));
  // Bob was in the picker but not chosen, so he must not have been added.
  EXPECT_EQ(entries.count("Bob Ray"), 0u);
}

TEST_F(AccessDialogTest, ANameThatTheDirectoryTurnsIntoAListedOneIsNotListedTwice) {
  // Eve can be found under two names, and the directory resolves the full one to "Eve". The list
  // can't recognize her full name as a duplicate until that has happened.
  ASSERT_TRUE(directory::AddEntry({.name = "Eve", .full_name = "Evelyn Moss"}));
  Script::Play({
      [] { Retype(acl::kName, "Eve"); },
      [] { ClickOn(acl::kAdd); },
      // Her full name is no row, so Add is offered; the directory turns it into "Eve".
      [] { Retype(acl::kName, "Evelyn Moss"); },
      [] {
        EXPECT_TRUE(IsWindowEnabled(Control(acl::kAdd)));
        // A different level is chosen for the second attempt on purpose. If Add changed the
        // existing entry, Eve would end up as an owner; the last check expects the write access
        // from her first add.
        ClickOn(kLevelButton(DBACCESS_OWNER));
        ClickOn(acl::kAdd);
      },
      [] {
        // The default row, Ann, the file's own name and a single Eve.
        EXPECT_EQ(SendMessage(Control(acl::kList), LB_GETCOUNT), 4);
        ClickOn(IDOK);
      },
  });
  EXPECT_TRUE(DBACLMAINTAIN(host_.window(), Open().get()));
  // Ann, the file's own name and Eve, at the level she was added with.
  EXPECT_EQ(PlainFile(site_).ObjectsTagged(layout::kAccessTag).size(), 3u);
  EXPECT_EQ(StoredList(site_).first.at("Eve"), (Entry{DBACCESS_WRITE, 0}));
}

// Deletes both entries until just the default row is left, then tries to leave. Since deletions
// are stored as they are made, closing is refused until everyone is made an owner. Later parts
// check that the default row can't be deleted, and that the dialog cleans up when its input runs
// out.
TEST_F(AccessDialogTest, TheListKeepsAnOwnerAndItsDefaultRow) {
  const auto rows = [] { return SendMessage(Control(acl::kList), LB_GETCOUNT); };
  Script::Play({
      // Ann, then the file's own name; deleting the last row selects the one before.
      [] { ClickRow(Control(acl::kList), 2); },
      [&] {
        EXPECT_EQ(rows(), 3);
        ClickOn(acl::kDelete);
      },
      [&] {
        EXPECT_EQ(rows(), 2);
        // Row 2 was the last one, so the selection moves up to row 1, Ann. Deleting her leaves row
        // 0, where Delete is disabled.
        EXPECT_EQ(SendMessage(Control(acl::kList), LB_GETCURSEL), 1);
        ClickOn(acl::kDelete);
      },
      [] {
        EXPECT_EQ(SendMessage(Control(acl::kList), LB_GETCURSEL), 0);
        EXPECT_FALSE(IsWindowEnabled(Control(acl::kDelete)));
        EXPECT_EQ(WindowText(Control(IDCANCEL)), "Close");
        ClickOn(IDCANCEL);  // Nobody owns the file now.
      },
      [] {
        // The list still exists, so the attempt to close in the step before was refused.
        EXPECT_TRUE(IsWindow(Control(acl::kList)));
        // Pressing the level button changes nothing in the file by itself. Cancel would throw the
        // change away and leave no owner, so it is refused again; OK in the next step stores it
        // and may close.
        ClickOn(kLevelButton(DBACCESS_OWNER));
        ClickOn(IDCANCEL);  // The pending change to everyone's level is not made.
      },
      [] {
        ClickOn(kLevelButton(DBACCESS_OWNER));
        ClickOn(IDOK);
      },
  });
  EXPECT_TRUE(DBACLMAINTAIN(host_.window(), Open().get()));
  // The two refused attempts to close account for two of the three boxes.
  EXPECT_EQ(std::ranges::count(messages_, '\n'), 3) << messages_;
  EXPECT_THAT(messages_, HasSubstr("Somebody must own the file"));
  const auto [entries, default_level] = StoredList(site_);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(default_level, DBACCESS_OWNER);
  // Deleting the default row itself is refused.
  Script::Play({[] { ClickRow(Control(acl::kList), 0); },
                [] {
                  // Sent straight to the dialog because the button is disabled on this row and a
                  // click would not get through. The handler has to refuse by itself.
                  SendMessage(Dialog(), WM_COMMAND, acl::kDelete);
                  EXPECT_EQ(SendMessage(Control(acl::kList), LB_GETCOUNT), 1);
                  ClickOn(IDOK);
                }});
  EXPECT_TRUE(DBACLMAINTAIN(host_.window(), Open().get()));
  EXPECT_EQ(StoredList(site_).second, DBACCESS_OWNER);

  // Without an owner and with nobody left to answer, it still gives back what it took.
  Create(kSharedFile, DBACCESS_WRITE);
  const DatabaseFile file = Open();
  // Ann and the file's own name are deleted, and the script ends without closing the dialog. No
  // input is left and no owner either, so the usual refusal to close must not keep the call from
  // returning.
  Script::Play({[] { ClickRow(Control(acl::kList), 1); }, [] { ClickOn(acl::kDelete); },
                [] { ClickOn(acl::kDelete); }});
  EXPECT_TRUE(DBACLMAINTAIN(host_.window(), file.get()));
  EXPECT_TRUE(StoredList(site_).first.empty());
  // Setting a callback returns the one in force until then. Null shows that the dialog has taken
  // its own back out.
  EXPECT_EQ(DBFILESETCHANGECALLBACK(file.get(), nullptr, 0, nullptr), nullptr);
}

TEST_F(AccessDialogTest, OthersOnlySeeTheListAndAlwaysClose) {
  Become("Bob Ray");
  Script::Play({
      [] {
        // Bob has the default write access and is no owner, so everything that would change the
        // list is disabled, OK included. The explicit type on `IDOK` keeps the elements of the
        // braced list alike, which its deduction needs.
        for (const uint16_t id : {acl::kName, acl::kAdd, acl::kChange, acl::kDelete, acl::kPassword,
                                  acl::kNamesButton, kLevelButton(DBACCESS_OWNER), uint16_t{IDOK}})
          EXPECT_FALSE(IsWindowEnabled(Control(id))) << id;
        EXPECT_EQ(SendMessage(Control(acl::kList), LB_GETCOUNT), 3);
        Shoot("access-list-read-only");
        EXPECT_EQ(HelpContext(), ids::kAccessListHelp);
        ClickOn(IDCANCEL);
      },
  });
  EXPECT_TRUE(DBACLMAINTAIN(host_.window(), Open(DBACCESS_WRITE).get()));

  // A file made without a directory has no owner in its list, and still lets its users go.
  ASSERT_TRUE(
      DBFILECREATE(nullptr, kLocalFile, DBFILETAG_USER, DBACCESS_CREATE, nullptr, nullptr, 0));
  const DatabaseFile local(
      DBFILEOPEN(host_.window(), kLocalFile, kUserFileTags, nullptr, nullptr, DBACCESS_CREATE));
  Script::Play({[] { ClickOn(IDCANCEL); }});
  EXPECT_TRUE(DBACLMAINTAIN(host_.window(), local.get()));
  // Neither of the two dialogs showed a message on closing.
  EXPECT_EQ(messages_, "");
}

TEST_F(AccessDialogTest, ChangesOfOtherUsersReachTheOpenList) {
  const DatabaseFile other = OpenAsAnotherUser();
  Script::Play({
      [&] {
        // The name is typed but Add is not pressed. The other user's change then makes the list
        // read the file again, which would lose the unfinished entry if it were not stored first.
        Retype(acl::kName, "Dee");
        EXPECT_TRUE(DBACLSETOWNER(other.get(), "Eve", DBACCESS_WRITE));
        // Gives the open dialog time to notice the change; the messages it needs for that are
        // handled during the wait.
        Wait(1100);
      },
      [] {
        const HWND list = Control(acl::kList);
        EXPECT_GE(SendMessage(list, LB_FINDSTRINGEXACT, -1, ToParam("Eve")), 0);
        // What was typed is stored before the list is read again.
        EXPECT_GE(SendMessage(list, LB_FINDSTRINGEXACT, -1, ToParam("Dee")), 0);
        ClickOn(IDCANCEL);
      },
  });
  EXPECT_TRUE(DBACLMAINTAIN(host_.window(), Open().get()));
  const auto [entries, default_level] = StoredList(site_);
  // `DBACLSETOWNER` made Eve an owner although `DBACCESS_WRITE` was passed along, whereas Dee got
  // the default level like any name added in the dialog.
  EXPECT_EQ(entries.at("Eve"), (Entry{DBACCESS_OWNER, 0}));
  EXPECT_EQ(entries.at("Dee"), (Entry{DBACCESS_WRITE, 0}));
}

TEST_F(AccessDialogTest, DeleteAndChangeActOnTheEntryThatARowShowsNow) {
  // Opened with a window, since a file opened without one refuses to show the access list, and
  // `replace` needs that dialog for the second owner.
  const DatabaseFile other = OpenAsAnotherUser(kSharedFile, DBACCESS_OWNER, host_.window());
  ASSERT_TRUE(DBACLSETOWNER(other.get(), "Bob Ray", DBACCESS_WRITE) &&
              DBACLSETOWNER(other.get(), "Cy Moss", DBACCESS_WRITE));
  // In a dialog of their own, another owner takes a name off the list, and the next name added
  // takes its place in the file. The open list does not know yet.
  const auto replace = [&](const char* gone, const char* added) {
    // The place is noted before the deletion, so that the check below can prove that the new entry
    // took over the very same offset. A row which remembered just the offset would now point at a
    // different person.
    const uint32_t place = PlaceOf(site_, gone);
    Script::Play({[=] { ClickRow(Control(acl::kList), RowOf(gone)); },
                  [] { ClickOn(acl::kDelete); }, [] { ClickOn(IDOK); }});
    // The second list opens on top of the first and plays the inner script. Inside it `Dialog()`
    // means the new window; after the call it is the first list again, whose outdated row is
    // checked last.
    EXPECT_TRUE(DBACLMAINTAIN(Dialog(), other.get()));
    EXPECT_TRUE(DBACLSETOWNER(other.get(), added, DBACCESS_WRITE));
    EXPECT_EQ(PlaceOf(site_, added), place);
    EXPECT_GE(RowOf(gone), 0);
  };
  Script::Play({
      [&] { replace("Cy Moss", "Dee"); },
      [] { ClickRow(Control(acl::kList), RowOf("Cy Moss")); },
      [] { ClickOn(acl::kDelete); },
      [&] {
        // Deleting the outdated row removes the row alone. Dee, whose entry now sits at Cy's old
        // offset, must survive.
        EXPECT_LT(RowOf("Cy Moss"), 0);
        EXPECT_GE(RowOf("Dee"), 0);
        replace("Bob Ray", "Fay");
      },
      [] { ClickRow(Control(acl::kList), RowOf("Bob Ray")); },
      [] { ClickOn(kLevelButton(DBACCESS_READ)); },
      [] { ClickOn(acl::kChange); },
      [&] {
        // The same for Change: Bob's row disappears, and Fay, who took his place in the file,
        // keeps her owner level, as the stored list shows at the end.
        EXPECT_LT(RowOf("Bob Ray"), 0);
        // A row whose entry is still there is found again after the list is read anew.
        EXPECT_TRUE(DBACLSETOWNER(other.get(), "Gus", DBACCESS_WRITE));
        ClickRow(Control(acl::kList), RowOf("Dee"));
      },
      [] { ClickOn(kLevelButton(DBACCESS_READ)); },
      [] { ClickOn(acl::kChange); },
      [] {
        // Gus was added in between, so the row numbers may have shifted. The selection has to
        // follow Dee by her entry and not by the old row number.
        EXPECT_EQ(SendMessage(Control(acl::kList), LB_GETCURSEL), RowOf("Dee"));
        EXPECT_EQ(WindowText(Control(acl::kName)), "Dee");
        EXPECT_TRUE(IsDlgButtonChecked(Dialog(), kLevelButton(DBACCESS_READ)));
        ClickOn(IDOK);
      },
  });
  EXPECT_TRUE(DBACLMAINTAIN(host_.window(), Open().get()));
  const auto [entries, default_level] = StoredList(site_);
  EXPECT_FALSE(entries.contains("Cy Moss") || entries.contains("Bob Ray"));
  EXPECT_EQ(entries.at("Fay"), (Entry{DBACCESS_OWNER, 0}));
  EXPECT_EQ(entries.at("Dee"), (Entry{DBACCESS_READ, 0}));
  EXPECT_EQ(entries.at("Gus"), (Entry{DBACCESS_OWNER, 0}));
  // Changing the entry that was gone did not fall back on the default row either.
  EXPECT_EQ(default_level, DBACCESS_WRITE);
}

TEST_F(AccessDialogTest, ADamagedListEndsTheDialogAtOnceAndGivesBackTheCallback) {
  PlainFile plain(site_);
  const uint32_t first = plain.Long(layout::header::kFirstAccessEntry);
  const uint32_t anns = plain.Long(first + layout::object::kNext);  // Opens stop at her entry.
  // Ties the list into a ring: first entry, Ann's entry, first entry again. The offset 0 that ends
  // a walk is never reached, so code that follows the links has to notice the damage by itself.
  plain.SetLong(anns + layout::object::kNext, first);
  plain.Save(site_);
  const DatabaseFile file = Open();
  EXPECT_FALSE(DBACLMAINTAIN(host_.window(), file.get()));
  EXPECT_EQ(TakeError(), RV_UserError);
  EXPECT_THAT(messages_, HasSubstr("is damaged"));
  // The error path must remove the dialog's change callback just as a normal close does.
  EXPECT_EQ(DBFILESETCHANGECALLBACK(file.get(), nullptr, 0, nullptr), nullptr);
}

TEST_F(AccessDialogTest, TheWarningAboutNoPasswordCanSetOneOrBeSwitchedOff) {
  Script::Play({
      [] {
        Shoot("no-password");
        ClickOn(ids::kDoNotWarnBox);
        ClickOn(IDOK);
      },
  });
  EXPECT_EQ(DBACLCHECKNOPASSWORD(host_.window(), Open().get()), IDOK);
  // No script is waiting this time: the ticked box means that no warning opens, even though the
  // file still has no password.
  EXPECT_EQ(DBACLCHECKNOPASSWORD(host_.window(), Open().get()), DBACL_NOT_WARNED);

  // The file is made anew, and the warning appears again in spite of the box ticked before.
  Create(kSharedFile, DBACCESS_WRITE);
  // The button in the warning leads to the two usual prompts, for the password and its repetition.
  Script::Play({[] { ClickOn(DBACL_SET_PASSWORD); }, Answer("Open up"), Answer("Open up")});
  EXPECT_EQ(DBACLCHECKNOPASSWORD(host_.window(), Open().get()), DBACL_SET_PASSWORD);
  EXPECT_EQ(StoredPassword(site_), "Open up");
  // The reason for silence is a different one now: the file has a password.
  EXPECT_EQ(DBACLCHECKNOPASSWORD(host_.window(), Open().get()), DBACL_NOT_WARNED);
}

TEST_F(AccessDialogTest, APasswordThatCannotBeStoredIsNotReportedAsSet) {
  const DatabaseFile file = Open();
  // Only writes to the database file fail. Reading it and working with other files go on as usual,
  // so the dialog gets as far as storing the password.
  SetFileHook([](const FileOperation& operation) {
    const bool ours = operation.path.ends_with(".brv");
    return ours && operation.kind == FileOperation::kWrite ? kDosAccessDenied : kDosOk;
  });
  Script::Play({Answer("Sesame"), Answer("Sesame")});
  EXPECT_FALSE(DBACLSETPASSWORD(host_.window(), file.get()));
  SetFileHook(nullptr);
  EXPECT_THAT(messages_, Not(HasSubstr("The password is set")));
  EXPECT_EQ(StoredPassword(site_), "");
}

TEST_F(AccessDialogTest, AFileOpenedWithoutAWindowNeverAsks) {
  // Static, so that the lambda needs no capture and can serve as a plain function for the hook.
  // The same function is passed again to remove it.
  static int windows_made = 0;
  const auto count = [](HWND, const CREATESTRUCT*) { ++windows_made; };
  AddCreationHook(count);
  const DatabaseFile file = OpenDatabase();
  // A window is passed to the call, but what counts is that the file was opened without one. The
  // three calls each refuse in their own way, the last one with `IDCANCEL`.
  EXPECT_FALSE(DBACLMAINTAIN(host_.window(), file.get()));
  EXPECT_EQ(TakeError(), RV_UserError);
  EXPECT_FALSE(DBACLSETPASSWORD(host_.window(), file.get()));
  EXPECT_EQ(DBACLCHECKNOPASSWORD(host_.window(), file.get()), IDCANCEL);
  EXPECT_EQ(StoredPassword(site_), "");
  EXPECT_TRUE(RemoveCreationHook(GetCurrentTask(), count));
  EXPECT_EQ(windows_made, 0);
}

TEST_F(AccessDialogTest, AFileOfTheEarlierFormatAsksOverItsOwnerWindow) {
  constexpr char kOld[] = "C:\\old.dat";
  LegacyFileModel model = LegacyCalendar();
  // The passwords stand in the order of the levels they open: full, middle and low.
  model.passwords = {"owner", "editor", "reader"};
  site_.Write(kOld, AsText(WriteLegacyFile(model).bytes));
  const auto open = [&](HWND owner) -> int {
    BRV10FILE file = nullptr;
    uint16_t level = 0;
    const bool opened = BRV10_DBFILEOPEN(owner, 0, nullptr, kOld, BRV10_PASSWORD_ASK, &level, &file,
                                         BRV10_SIGNATURE);
    // Takes over the handle before the result is worked out, so a file that did open is closed
    // again on return. The check of `OpenFileCount` further down depends on this.
    const UniqueLegacyFile closed(file);
    return opened ? level : -TakeError();
  };
  char shown[128];
  ASSERT_TRUE(NETGETDISPLAYNAME(kOld, shown, sizeof shown, nullptr));

  // The prompt is named after the file, and what is typed never shows.
  std::string caption;
  Surface typed_editor, typed_reader;
  const auto answer = [](std::string text, Surface& typed) {
    return [text, &typed] {
      Type(text);
      // Captures the surface itself by reference, so this may run after the enclosing closure is
      // gone. The surfaces are declared outside the scripts for that reason.
      Then([&typed] { typed = Look(Control(ids::kPasswordText)); });
      Press(VK_RETURN);
    };
  };
  Script::Play({[&] {
    caption = WindowText(Dialog());
    EXPECT_EQ(HelpContext(), ids::kPasswordHelp);
    Shoot("legacy-password");
    // Called on the spot, so the caption and the help context are checked in the same step before
    // any input is sent.
    answer("editor", typed_editor)();
  }});
  EXPECT_EQ(open(host_.window()), BRV10_LEVEL_MIDDLE);
  EXPECT_EQ(caption, shown);
  Script::Play({answer("reader", typed_reader)});
  EXPECT_EQ(open(host_.window()), BRV10_LEVEL_LOW);
  // "editor" and "reader" are equally long, so the pictures may not differ.
  EXPECT_EQ(ToRows(typed_editor), ToRows(typed_reader));
  EXPECT_GT(CountPixels(typed_editor, kBlack), 20);

  Script::Play({Answer("owner")});
  EXPECT_EQ(open(host_.window()), BRV10_LEVEL_FULL);
  Script::Play({Answer("Owner")});
  EXPECT_EQ(open(host_.window()), -RV_BadPassword);
  Script::Play({[] { Press(VK_ESCAPE); }});
  EXPECT_EQ(open(host_.window()), -RV_UserTerminatedProcess);
  EXPECT_EQ(OpenFileCount(), 0u);

  // Without an owner window nobody is asked, and the file stays shut.
  static int windows_made = 0;
  const auto count = [](HWND, const CREATESTRUCT*) { ++windows_made; };
  AddCreationHook(count);
  // Without an owner window the result is the same as when the user presses Escape.
  EXPECT_EQ(open(nullptr), -RV_UserTerminatedProcess);
  EXPECT_TRUE(RemoveCreationHook(GetCurrentTask(), count));
  EXPECT_EQ(windows_made, 0);
  EXPECT_EQ(OpenFileCount(), 0u);
}

}  // namespace
}  // namespace brevon::testing
