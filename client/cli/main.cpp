// brevon: the calendar program's part, played from the command line.

#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <optional>

#include "client/cli/commands.h"
#include "client/cli/logon.h"
#include "client/cli/terminal.h"
#include "foundation/instance.h"
#include "platform/module.h"
#include "platform/path.h"
#include "platform/text.h"
#include "portdb/field.h"
#include "portdb/file.h"
#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::client {

namespace {
// What a successful run exits with. Run reads it after the command has returned; a command that
// returns false ends with EXIT_FAILURE whatever is set here.
int success_status = EXIT_SUCCESS;
}  // namespace

void EndWith(int status) { success_status = status; }

namespace {

using Command = bool (*)(const Arguments&);

constexpr char kExamples[] =
    R"(The site is the directory that BREVON_HOME names (default ./site). Whoever was added with
--password is asked for it by each command --as them, which takes it from BREVON_PASSWORD instead
when that is set. The agent, BRVAGNT, carries requests and answers between calendars.
A message keeps the number N that the inbox shows until it is answered, and an entry its ID for good.

Examples:
  brevon init
  brevon add-user Ann
  brevon add-user Library --room
  brevon invite --as Ann --to Bob,Library --at 2027-03-08T09:00 --minutes 60 --text Budget
  brevon inbox --as Bob
  brevon answer --as Bob N accept
  brevon calendar --as Ann
  brevon busy --as Bob Library --from 2027-03-08 --to 2027-03-13)";

// Declares the verbs, parses the arguments into given_ and runs the one command chosen. Options
// keep references into given_ and callbacks keep `this`, so the object must stay in place from its
// construction to the end of Run. Parsing only records what was typed; the command runs later,
// once the modules have started.
class CommandLine {
 public:
  CommandLine() {
    // Exactly one verb must be given. Without one, parse throws the RequiredError that Run turns
    // into a list of the commands.
    app_.require_subcommand(1);
    DeclareSiteVerbs();
    DeclareMeetingVerbs();
    DeclareReadingVerbs();
    app_.footer(kExamples);
  }

  int Run(int argc, char** argv) {
    try {
      app_.parse(argc, argv);
    } catch (const CLI::RequiredError& error) {
      // Only a missing command leaves no command parsed.
      return app_.exit(app_.get_subcommands().empty() ? NoSuchCommand(argc > 1 ? argv[1] : "")
                                                      : error);
    } catch (const CLI::ParseError& error) {
      // A request for help also arrives here as a ParseError; app_.exit prints the help and
      // returns 0 for it.
      return app_.exit(error);
    }
    if (!StartModules()) return EXIT_FAILURE;
    // Declared before the task, so that the task is destroyed while the modules are still running.
    const ScopeExit stop(StopModules);
    const ClientTask task;
    bool ok = false;
    try {
      // InitSite goes round RunOnSite, whose first check demands the site that this command is
      // about to make.
      ok = task && (command_ == InitSite ? InitSite(given_) : RunOnSite());
    } catch (const CLI::ParseError& refusal) {
      // CheckTypedTexts throws this well after parsing has ended. It is printed as a parse error
      // is, and no recorded error is reported.
      return app_.exit(refusal);
    }
    if (!ok) ReportError();
    // Output is flushed before success is claimed: a listing that could not be written, as on a
    // full disk, ends with EXIT_FAILURE although its command succeeded.
    return ok && std::fflush(stdout) == 0 ? success_status : EXIT_FAILURE;
  }

 private:
  bool RunOnSite() const {
    if (!RequireSite() || !PORTDBINIT()) return false;
    // Runs on each way out from here on, including the exception that CheckTypedTexts may throw.
    const ScopeExit exit(PORTDBEXIT);
    if (!CheckTypedTexts()) return false;
    // This only warns; the command still runs.
    if (SiteIsOpenToOthers())
      PrintWarning(Format(SystemString(ids::kSiteOpen), Utf8ToAnsi(SiteDirectory())));
    return command_(given_);
  }

  CLI::RequiredError NoSuchCommand(std::string_view word) const {
    std::string commands;
    // Given a filter, get_subcommands goes through the declared verbs, and this one accepts them
    // all. Without a filter, as in Run, it returns those that were parsed.
    for (const CLI::App* verb : app_.get_subcommands([](const CLI::App*) { return true; }))
      commands += (commands.empty() ? "" : ", ") + verb->get_name();
    // An empty word or an option is no attempt at a verb, so "--as" in first place is answered
    // with "A command comes first.", while "foo" is named as an unknown command.
    const std::string problem = word.empty() || word.starts_with('-')
                                    ? std::string("A command comes first.")
                                    : "There is no command \"" + std::string(word) + "\".";
    return CLI::RequiredError(problem + " The commands are " + commands + ".",
                              CLI::ExitCodes::RequiredError);
  }

  /// The whole number that all of `text` spells, in decimal digits alone.
  template <typename T>
  static std::optional<T> WholeIn(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars skips no blanks, and `stop` must reach the end of the text: "60" is taken, but "
    // 60" and "60min" are not. A number too large for T sets `error`.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
  }

  /// Takes a whole number from `low` to `high`, and says that in words to whoever types another.
  static CLI::Validator WholeNumber(const std::string& what, int low, int high) {
    const std::string range = "from " + std::to_string(low) + " to " + std::to_string(high);
    // The validator outlives this call, so the lambda copies all it uses. An empty result tells
    // the parser that the text passes; any other is the message shown.
    return CLI::Validator(
        [=](const std::string& text) {
          const auto value = WholeIn<int>(text);
          if (value && *value >= low && *value <= high) return std::string();
          return what + " are a whole number " + range + ", not \"" + text + "\".";
        },
        range);
  }

  /// Takes a number that a listing of the user's shows, and sends whoever types another to it.
  static CLI::Validator ListedNumber(const char* listing) {
    // Only the pointer `listing` is copied, so it must outlive the validator, as the string
    // literals passed to it do.
    return CLI::Validator(
        [=](const std::string& text) {
          // Refuses zero, what is no number, and what does not fit 32 bits. Whether the listing
          // really shows the number is not checked here.
          const auto value = WholeIn<uint32_t>(text);
          if (value && *value != 0) return std::string();
          return "Give a number that \"brevon " + std::string(listing) +
                 " --as NAME\" shows, not \"" + text + "\".";
        },
        "");
  }

  /// Takes a text that the site must keep as it was typed, or the part of it that `kept` gives.
  /// Only the conversion that the database stores with can tell which texts those are, so each is
  /// noted here and checked once the libraries are started.
  CLI::Validator Storable(const std::string& what,
                          std::string (*kept)(const std::string&) = nullptr) {
    return CLI::Validator(
        [this, what, kept](const std::string& text) {
          // Nothing is refused here, so the empty result lets each text pass. With `kept`, only
          // the note in typed_ is cut down; the option itself still receives the whole text.
          typed_.push_back({what, kept ? kept(text) : text});
          return std::string();
        },
        "");
  }

  /// What the site keeps of the name of a file that is sent along, and shows to whoever gets it.
  static std::string SentName(const std::string& file) {
    char path[PATH_MAX];
    // A symbolic link is noted by the name of the file it leads to; if realpath fails, the typed
    // path serves. The conditional makes a temporary string, so the name is copied out before the
    // statement ends.
    return std::string(BaseName(realpath(file.c_str(), path) ? path : file));
  }

  /// Refuses, as it was typed, the first text that would not come back from the database as it
  /// was typed: it fails the command as every refusal does, with 1, before anything is opened.
  /// False, with the error recorded, when the conversion itself fails.
  bool CheckTypedTexts() const {
    for (const auto& [what, text] : typed_) {
      const std::optional<std::string> stored = AsStoredText(Utf8ToAnsi(text));
      if (!stored) return false;
      // The text has gone from UTF-8 to ANSI, through the database's conversion and back. "Café"
      // returns unchanged, but a Cyrillic name does not, since the code page has no such letters.
      if (AnsiToUtf8(*stored) != text) {
        throw CLI::ParseError(
            what + " can only have the characters of code page 1252, not \"" + text + "\".",
            EXIT_FAILURE);
      }
    }
    return true;
  }

  // The callback runs during parsing and merely notes the function, so no command starts before
  // the whole line has been accepted.
  CLI::App& Verb(const char* name, const char* description, Command command) {
    return *app_.add_subcommand(name, description)->callback([this, command] {
      command_ = command;
    });
  }

  CLI::App& UserVerb(const char* name, const char* description, Command command) {
    CLI::App& verb = Verb(name, description, command);
    verb.add_option("--as", given_.user, "The user who acts")
        ->required()
        ->type_name("NAME")
        ->check(Storable("A name"));
    return verb;
  }

  // The time is kept as text with no check attached, so a malformed one gets through parsing and
  // is left to the command.
  static CLI::Option* TimeOption(CLI::App& verb, const char* name, std::string& text,
                                 const char* description) {
    return verb.add_option(name, text, description)->required()->type_name("TIME");
  }

  /// An argument that is one of a few words.
  template <typename T>
  static CLI::Option* WordOption(CLI::App& verb, const char* name, T& value,
                                 std::map<std::string, T> words, const char* description) {
    std::string listed;
    std::string choices;
    // The words accept, decline and delegate make "accept,decline,delegate" for the help and
    // "accept, decline or delegate" for the refusal. The map sorts them, so the order in which a
    // caller lists its words does not show.
    for (auto word = words.begin(); word != words.end(); ++word) {
      listed += (listed.empty() ? "" : ",") + word->first;
      const bool last = std::next(word) == words.end();
      choices += (choices.empty() ? "" : last ? " or " : ", ") + word->first;
    }
    const CLI::Validator one_of(
        [words, choices](const std::string& word) {
          return words.contains(word) ? std::string()
                                      : "Give " + choices + ", not \"" + word + "\".";
        },
        "{" + listed + "}");
    // No variable is bound, because the word must first be mapped to its value. `each` comes after
    // the check, so words.at finds every word that gets that far. `value` is held by reference and
    // must outlive the parse.
    return verb.add_option(name)
        ->description(description)
        ->type_name("TEXT")
        ->check(one_of)
        ->each([&value, words](const std::string& word) { value = words.at(word); });
  }

  void DeclareSiteVerbs() {
    Verb("init", "Make the site, with its agent", InitSite);

    CLI::App& add = Verb("add-user", "Add a person or a room", AddUser);
    add.add_option("NAME", given_.user, "Their name")->required()->check(Storable("A name"));
    add.add_flag("--room", given_.room, "It is a room, which implies --auto");
    add.add_flag("--auto", given_.automatic, "Apply requests without asking");
    add.add_flag("--password", given_.with_password, "Give them a password");

    CLI::App& repair = Verb("repair", "Rebuild a user's file that is damaged", RepairFile);
    repair.add_option("NAME", given_.user, "Whose file")->required()->check(Storable("A name"));
    repair.footer(Format(
        "Exit status: 0 when the rebuilt file holds all that the damaged one held or referred to; "
        "%d when it was rebuilt but lacks some of that, such as what lay past the end of a file "
        "that was cut short, which the repair counts where it can; 1 when it could not be rebuilt.",
        kExitLeftOut));
  }

  void DeclareMeetingVerbs() {
    CLI::App& invite =
        UserVerb("invite", "Enter a meeting, invite people to it and print its ID", Invite);
    // The delimiter splits the argument before the check, so "Bob,Library" becomes two attendees,
    // each noted by itself.
    invite.add_option("--to", given_.attendees, "The people and rooms")
        ->required()
        ->delimiter(kNameSeparator)
        ->type_name("A,B")
        ->check(Storable("A name"));
    TimeOption(invite, "--at", given_.start, "The start, as in 2027-03-08T09:00");
    // A day at most, which also fits the 16 bits of `minutes`.
    invite.add_option("--minutes", given_.minutes, "The length")
        ->required()
        ->check(WholeNumber("The minutes", 1, kMinutesPerDay));
    invite.add_option("--text", given_.text, "What it is about")
        ->required()
        ->check(Storable("A meeting's text"));
    // Repeat::kNever is not among the words: it is what given_ holds when the option is left out.
    CLI::Option* repeat = WordOption(invite, "--repeat", given_.repeat,
                                     {{"daily", Repeat::kDaily},
                                      {"weekly", Repeat::kWeekly},
                                      {"monthly", Repeat::kMonthly},
                                      {"yearly", Repeat::kYearly}},
                                     "Make it a series");
    // Each option needs the other, so a series without a last day is refused, and so is a last day
    // without a series.
    repeat->needs(invite.add_option("--until", given_.end, "The last day of the series")
                      ->type_name("DATE")
                      ->needs(repeat));
    // The file must exist before its name is noted, so SentName is given a path that was found.
    invite.add_option("--attach", given_.attachments, "A file to send along")
        ->check(CLI::ExistingFile)
        ->check(Storable("The name of a file that is sent along", SentName));

    CLI::App& move = UserVerb("move", "Move one meeting; as an attendee, propose that", Move);
    move.add_option("ID", given_.number, "As the calendar shows it")
        ->required()
        ->check(ListedNumber("calendar"));
    TimeOption(move, "--at", given_.start, "The new start");

    UserVerb("cancel", "Cancel one meeting; as an attendee, leave it", Cancel)
        .add_option("ID", given_.number, "As the calendar shows it")
        ->required()
        ->check(ListedNumber("calendar"));

    CLI::App& answer =
        UserVerb("answer",
                 "Answer a message; accept also applies a move, a cancellation or a reply", Answer);
    answer.add_option("N", given_.number, "As the inbox shows it")
        ->required()
        ->check(ListedNumber("inbox"));
    std::map<std::string, Choice> choices;
    // A word's index is cast to its Choice, so kChoiceWords must keep the order of that
    // enumeration: "decline", at index 1, becomes the Choice whose value is 1.
    for (size_t choice = 0; choice < std::size(kChoiceWords); ++choice)
      choices[kChoiceWords[choice]] = static_cast<Choice>(choice);
    WordOption(answer, "ANSWER", given_.choice, choices, "What to say")->required();
    // Names without a dash are positional and filled in the order declared, as in "answer --as Bob
    // 3 delegate Ann". This one is optional to the parser, even after "delegate".
    answer.add_option("NAME", given_.person, "The delegate")->check(Storable("A name"));
  }

  void DeclareReadingVerbs() {
    UserVerb("inbox", "List the messages that wait for an answer", ShowInbox);
    UserVerb("calendar", "List the meetings, with the answers that this calendar knows of",
             ShowCalendar);

    CLI::App& busy = UserVerb("busy", "List when somebody is busy", ShowBusyTime);
    busy.add_option("WHO", given_.person, "A person or a room")
        ->required()
        ->check(Storable("A name"));
    TimeOption(busy, "--from", given_.start, "The earliest start");
    TimeOption(busy, "--to", given_.end, "The latest start");
  }

  CLI::App app_{"Schedules meetings between the people and rooms of a Brevon site.", "brevon"};
  // Verbs share these fields: `start` takes --at as well as --from, and `end` takes --until as
  // well as the --to of "busy". They cannot clash, since a run has only one verb.
  Arguments given_;
  // Null until a verb's callback sets it. A parse that succeeds has run one, because a verb is
  // required.
  Command command_ = nullptr;
  /// Each text that the site keeps, with what it is, in the order typed.
  std::vector<std::pair<std::string, std::string>> typed_;
};

const ModuleDeclaration kModule({.name = "BREVON"});

}  // namespace
}  // namespace brevon::client

// The temporary lives until Run has returned, and so do the fields that its options refer to.
int main(int argc, char** argv) { return brevon::client::CommandLine().Run(argc, argv); }
