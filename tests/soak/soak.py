"""A busy site in bad weather, with the real programs.

Two agents serve half of the users each while several clients invite, move, cancel and answer. For
the first part of the run the agents are killed at random, and once the disk fills up. Marked files
are repaired as they appear. In the calm that follows, the agents' memory and open files are watched.
In the end every meeting must agree in all its calendars, or have an excuse that its cause explains:
a command that failed after its commit (for the people whom its mail did not reach), a commit that a
kill or the full disk cut short in a file that a repair then rebuilt (for the people of that file),
or mail that ran out of retries. A command that failed before its commit must have mailed nothing.
"""

import argparse
import collections
import ctypes
import dataclasses
import datetime
import email
import errno
import itertools
import os
import pathlib
import random
import re
import select
import struct
import subprocess
import sys
import tempfile
import threading
import time

CLIENTS = 4
STORM = 0.6  # The share of the requests during which agents are killed.
DISK_FULL_AT = 0.3
COMMIT_MARKER = 24
MEMORY_SLACK_KB = 4096
PATIENCE_SECONDS = 600
EPOCH = datetime.datetime(2030, 1, 1)
SLOT = datetime.timedelta(minutes=30)
SERIES_DAYS = 3
REPAIRED = (0, 3)  # Rebuilt with nothing left out, or with something left out; 1 is not rebuilt.
FOLDERS = ("", ".RetryFolder1", ".RetryFolder2", ".FailedFolder")
MEETING = rb"Meeting\d+"
AGENT_RECIPIENT = rb"\r\n10:\d*:([^|\r\n]+)\|"  # Each person whom the message asks an agent to serve.
MESSAGE_NAME = re.compile(r"(\d+)\.M(\d+)P(\d+)R")  # When, and by which process, it was written.
MAIL_SLACK_SECONDS = 0.01  # A message names its time to the microsecond.

Sender = collections.namedtuple("Sender", "process began ended")
Problem = collections.namedtuple("Problem", "kind text users starts")  # Whose files, at which starts.


@dataclasses.dataclass
class Refusal:
    """A command about a meeting that failed, perhaps only after its commit."""
    verb: str
    before: list  # The starts of the meeting's instances, had the command changed nothing.
    sender: Sender  # The process whose name the messages that it handed over would carry.


@dataclasses.dataclass
class Meeting:
    text: str
    organiser: str
    attendees: list
    is_series: bool
    starts: list  # Of its instances, as they should be now.
    refusal: Refusal = None  # After which the meeting is left alone.


class Site:
    def __init__(self, programs, home):
        self.programs, self.home = programs, home

    def environment(self, profile):
        return {**os.environ, "BREVON_HOME": str(self.home), "BREVON_PROFILE": profile, "DISPLAY": ""}

    def command(self, *words, profile="BREVON.INI"):
        """The command's status, the rows that it printed, and its process with when it ran."""
        began = time.time()
        process = subprocess.Popen([self.programs / "brevon", *words], env=self.environment(profile),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        output, errors = process.communicate()
        statuses = (*REPAIRED, 1) if words[0] == "repair" else (0, 1)
        assert process.returncode in statuses, f"brevon {' '.join(words)} crashed: {errors}"
        rows = [row.split("\t") for row in output.splitlines()]
        return process.returncode, rows, Sender(process.pid, began, time.time())

    def brevon(self, *words, profile="BREVON.INI"):
        """The rows that the command printed, or None when it was refused."""
        status, rows, _ = self.command(*words, profile=profile)
        return None if status else rows

    def is_marked(self, user):
        with open(self.home / "users" / f"{user}.brv", "rb") as file:
            return file.read(COMMIT_MARKER + 1)[COMMIT_MARKER] != 0


class MailWatch(threading.Thread):
    """Notes, for each process, when it handed a message over to a mailbox of the site.

    A message is written aside and then moved into new/, under a name that tells when and by which
    process it was written. Served messages are removed, so only a watch sees them all."""

    CREATE, MOVED_TO, OVERFLOW, IS_DIRECTORY = 0x100, 0x80, 0x4000, 0x40000000
    EVENT = struct.Struct("iIII")

    def __init__(self, mail):
        super().__init__(daemon=True)
        self.mail, self.libc = mail, ctypes.CDLL(None, use_errno=True)
        self.queue = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        assert self.queue >= 0, f"cannot watch the mail: {os.strerror(ctypes.get_errno())}"
        self.directories, self.handed = {}, collections.defaultdict(set)
        self.overflowed, self.stopping = False, threading.Event()
        self.watch(mail)

    def watch(self, directory):
        """Watches the mail, a mailbox or its new/, and takes in what is there already."""
        mask = self.MOVED_TO | self.CREATE if directory.name == "new" else self.CREATE
        number = self.libc.inotify_add_watch(self.queue, os.fsencode(directory), mask)
        if number < 0 and ctypes.get_errno() == errno.ENOENT:
            return  # Gone again, with nothing delivered into it.
        assert number >= 0, f"cannot watch {directory}: {os.strerror(ctypes.get_errno())}"
        self.directories[number] = directory
        for entry in os.scandir(directory):
            self.found(directory, entry.name, entry.is_dir())

    def found(self, directory, name, is_directory):
        if is_directory and (directory == self.mail or (directory.parent == self.mail and name == "new")):
            self.watch(directory / name)
        elif directory.name == "new" and (written := MESSAGE_NAME.match(name)):
            seconds, microseconds, process = map(int, written.groups())
            self.handed[process].add(seconds + microseconds / 1e6)  # Once for all its mailboxes.

    def take_events(self):
        while True:
            try:
                events = os.read(self.queue, 1 << 16)
            except BlockingIOError:
                return
            offset = 0
            while offset < len(events):
                number, mask, _, length = self.EVENT.unpack_from(events, offset)
                name = events[offset + self.EVENT.size:offset + self.EVENT.size + length]
                offset += self.EVENT.size + length
                self.overflowed |= bool(mask & self.OVERFLOW)
                if number in self.directories:
                    self.found(self.directories[number], name.rstrip(b"\0").decode(),
                               bool(mask & self.IS_DIRECTORY))

    def run(self):
        while not self.stopping.is_set():
            select.select([self.queue], [], [], 0.1)
            self.take_events()

    def stop(self):
        """Takes in every message handed over until now."""
        assert self.is_alive(), "the watch on the mail has failed"
        self.stopping.set()
        self.join()
        self.take_events()

    def handed_by(self, sender):
        """When the process handed messages over while it ran."""
        return [when for when in self.handed.get(sender.process, [])
                if sender.began - MAIL_SLACK_SECONDS <= when <= sender.ended + MAIL_SLACK_SECONDS]


class Agent:
    def __init__(self, site, name, log):
        self.site, self.name, self.log = site, name, log
        self.profile = f"{name}.INI"
        self.mailbox = site.home / "mail" / name
        self.process = None
        with open(site.home / "directory.ini", "a") as directory:
            directory.write(f"\n[{name}]\nAgent=1\n")
        # Retries happen only at a start, so that no mail passes through their folders unseen.
        (site.home / self.profile).write_text(
            f"[Agent]\nUserName={name}\nPollFrequency=1\nRetryFrequency=65535\nOutputDetail=3\n")

    def start(self, *options):
        self.process = subprocess.Popen([self.site.programs / "BRVAGNT", *options], stdout=self.log,
                                        stderr=self.log, env=self.site.environment(self.profile))

    def kill(self):
        assert self.process.poll() in (None, 1), f"{self.name} crashed: {self.process.returncode}"
        self.process.kill()
        self.process.wait()

    def mail(self, folder=""):
        return [path for part in ("new", "cur") for path in (self.mailbox / folder / part).glob("*")]

    def meetings_in(self, folder):
        return {text.decode() for path in self.mail(f".{folder}")
                for text in re.findall(MEETING, contents_of(path))}

    def messages(self):
        """The meetings and the recipients of each message that the agent has yet to finish."""
        for path in (path for folder in FOLDERS for path in self.mail(folder)):
            try:
                contents = contents_of(path)
            except FileNotFoundError:
                continue  # Served meanwhile.
            yield ({text.decode() for text in re.findall(MEETING, contents)},
                   {name.decode() for name in re.findall(AGENT_RECIPIENT, contents)})

    def footprint(self):
        status = pathlib.Path(f"/proc/{self.process.pid}/status").read_text()
        resident = re.search(r"VmRSS:\s*(\d+)", status)
        assert resident, f"{self.name} has ended"
        return int(resident[1]), len(os.listdir(f"/proc/{self.process.pid}/fd"))


class Client(threading.Thread):
    """Makes requests about meetings of its own, and answers for some of the people who must."""

    def __init__(self, soak, number):
        super().__init__(daemon=True)
        self.soak, self.brevon = soak, soak.site.brevon
        self.random = random.Random(soak.options.seed * CLIENTS + number)
        self.answers_for = soak.by_hand[number::CLIENTS]
        self.meetings = []
        self.writing = None  # The user and the meeting of the command that may be committing now.
        self.finished = False

    def run(self):
        actions = [self.invite, self.move, self.cancel, self.answer]
        while next(self.soak.tickets) < self.soak.options.requests:
            while self.soak.backlog > 200:
                time.sleep(0.05)
            action = self.random.choices(actions, weights=[55, 20, 10, 15])[0]
            if not action():
                self.invite()
            self.soak.made += 1
        self.finished = True

    def invite(self):
        organiser = self.random.choice(self.soak.automatic)
        attendees = [user for user in self.random.sample(self.soak.users, self.random.randint(2, 4))
                     if user != organiser]
        is_series = self.random.random() < 0.1
        start = self.soak.free_slot()
        if self.meetings and not is_series and self.random.random() < 0.05:
            other = self.random.choice(self.meetings)  # Ask for trouble.
            start = other.starts[0] if other.starts else start
            attendees = [user for user in other.attendees if user != organiser] or attendees
        starts = [start + datetime.timedelta(days=day) for day in range(SERIES_DAYS if is_series else 1)]
        meeting = Meeting(f"Meeting{next(self.soak.serials)}", organiser, attendees, is_series, starts)
        words = ["--to", ",".join(attendees), "--at", text_of(start), "--minutes", "30", "--text", meeting.text]
        if is_series:
            words += ["--repeat", "daily", "--until", text_of(starts[-1])]
        if self.random.random() < 0.05:
            words += ["--attach", __file__]
        status, _, sender = self.write(organiser, meeting.text, "invite", "--as", organiser, *words)
        if status:
            meeting.refusal = Refusal("invite", [], sender)
        self.meetings.append(meeting)
        return True

    def change(self, verb, new_start):
        meeting = self.random.choice(self.meetings[-50:]) if self.meetings else None
        if not meeting or meeting.refusal or not meeting.starts:
            return False
        start = self.random.choice(meeting.starts)
        entries = [row[0] for row in self.brevon("calendar", "--as", meeting.organiser) or []
                   if (row[1], row[3]) == (text_of(start), meeting.text)]
        if not entries:
            return False
        words = ["--at", text_of(new_start)] if new_start else []
        status, _, sender = self.write(meeting.organiser, meeting.text, verb, "--as", meeting.organiser,
                                       entries[0], *words)
        if status:
            meeting.refusal = Refusal(verb, meeting.starts, sender)
        meeting.starts = [each for each in meeting.starts if each != start] + ([new_start] if new_start else [])
        return True

    def move(self):
        return self.change("move", self.soak.free_slot())

    def cancel(self):
        return self.change("cancel", None)

    def answer(self, user=None):
        user = user or (self.random.choice(self.answers_for) if self.answers_for else None)
        inbox = user and self.brevon("inbox", "--as", user)
        if not inbox:
            return False
        number, kind, _, _, _, text, _ = inbox[0]
        declines = kind == "invitation" and self.random.random() < 0.2
        status, _, _ = self.write(user, text, "answer", "--as", user, number, "decline" if declines else "accept")
        return status == 0

    def write(self, user, text, *words):
        """Runs a command that commits into the file of `user` about the meeting called `text`."""
        self.writing = user, text
        if self.soak.filling:
            self.soak.expose(user, text)
        try:
            return self.soak.site.command(*words)
        finally:
            self.writing = None


def contents_of(path):
    parts = email.message_from_bytes(path.read_bytes()).walk()
    return b" ".join(part.get_payload(decode=True) or b"" for part in parts)


def text_of(time_of_day):
    return time_of_day.strftime("%Y-%m-%dT%H:%M")


class Soak:
    def __init__(self, options, home, log):
        self.options, self.log = options, log
        self.site = Site(options.programs.resolve(), home)
        self.random = random.Random(options.seed)
        self.tickets, self.serials, self.slots = itertools.count(), itertools.count(), itertools.count()
        self.made = self.backlog = self.kills = 0
        self.repairs, self.left_out = collections.Counter(), 0
        self.seen_in = {folder: set() for folder in ("RetryFolder1", "RetryFolder2", "FailedFolder")}
        # Per user, the meetings whose commits into its file a kill or the full disk may have cut
        # short since the last round of repairs; per meeting, whose file a repair rebuilt after that.
        self.exposed, self.interrupted = collections.defaultdict(set), collections.defaultdict(set)
        self.exposing = threading.Lock()
        self.filling = self.disk_was_full = False

        assert self.site.brevon("init") is not None
        self.agents = [Agent(self.site, name, log) for name in ("east", "west")]
        self.users = [f"user{number}" for number in range(options.users)]
        self.by_hand = self.users[::9]
        self.automatic = [user for user in self.users if user not in self.by_hand]
        for user, agent in zip(self.users, itertools.cycle(self.agents)):
            words = [] if user in self.by_hand else ["--auto"]
            assert self.site.brevon("add-user", user, *words, profile=agent.profile) is not None
        self.clients = [Client(self, number) for number in range(CLIENTS)]
        self.mail = MailWatch(home / "mail")

    def free_slot(self):
        """A half hour that nobody has, and that is free on the days of a series too."""
        block, slot = divmod(next(self.slots), 47)
        return EPOCH + datetime.timedelta(days=block * SERIES_DAYS) + slot * SLOT

    def pause(self, seconds):
        time.sleep(seconds)
        self.backlog = sum(len(agent.mail()) for agent in self.agents)
        assert all(client.is_alive() or client.finished for client in self.clients), "a client failed"

    def expose(self, user, text):
        with self.exposing:
            self.exposed[user].add(text)

    def expose_mail_of(self, agent):
        """The agent may have been committing any message that it has yet to finish."""
        for meetings, recipients in agent.messages():
            for user, text in itertools.product(recipients, meetings):
                self.expose(user, text)

    def repair(self, killed=None):
        """Repairs the marked files. A file rebuilt after a kill or the full disk excuses the
        meetings whose commits into it were cut short, and those alone."""
        for agent in self.agents if self.disk_was_full else [killed] if killed else []:
            self.expose_mail_of(agent)
        self.disk_was_full = False
        # A commit in progress is marked too, but its file can be read once it has ended.
        for user in filter(self.site.is_marked, self.users):
            deadline = time.monotonic() + PATIENCE_SECONDS
            while self.site.brevon("inbox", "--as", user) is None:
                assert time.monotonic() < deadline, f"the file of {user} cannot be repaired"
                if not self.site.is_marked(user):
                    continue
                status, _, _ = self.site.command("repair", user)
                if status in REPAIRED:
                    self.repairs[user] += 1
                    self.left_out += status != 0
                    with self.exposing:
                        for text in self.exposed[user]:
                            self.interrupted[text].add(user)
        with self.exposing:
            self.exposed.clear()

    def note_folders(self, agent):
        for folder, meetings in self.seen_in.items():
            meetings |= agent.meetings_in(folder)

    def restart(self, agent):
        agent.kill()
        self.kills += 1
        self.note_folders(agent)
        self.repair(agent)
        agent.start()

    def fill_disk(self):
        self.filling = True
        for writing in [client.writing for client in self.clients]:
            if writing:
                self.expose(*writing)
        ballast = self.site.home / "ballast"
        with open(ballast, "wb", buffering=0) as file:
            until = time.monotonic() + 3
            while time.monotonic() < until:  # Whatever comes free is taken too.
                for size in (1 << 20, 1 << 12):
                    try:
                        while file.write(bytes(size)):
                            pass
                    except OSError:
                        time.sleep(0.01)
        ballast.unlink()
        self.filling, self.disk_was_full = False, True

    def storm(self):
        filled = not self.options.small_disk
        while self.made < STORM * self.options.requests:
            self.pause(self.random.uniform(0, 0.6))
            if not filled and self.made >= DISK_FULL_AT * self.options.requests:
                self.fill_disk()
                filled = True
            self.restart(self.random.choice(self.agents))
        for agent in self.agents:
            self.restart(agent)

    def calm(self):
        """Returns each agent's least memory and open files in the second and the last quarter."""
        samples = []
        while len(samples) < 8 or not all(client.finished for client in self.clients):
            self.pause(0.25)
            samples.append([agent.footprint() for agent in self.agents])
        quarter = len(samples) // 4
        least = lambda part: [tuple(map(min, zip(*agent))) for agent in zip(*part)]
        return list(zip(least(samples[quarter:2 * quarter]), least(samples[-quarter:])))

    def drain(self):
        for agent in self.agents:
            agent.process.terminate()
            assert agent.process.wait() == 0, f"{agent.name} did not stop in order"
        self.repair()
        for _ in range(30):
            for agent in self.agents:
                self.note_folders(agent)
                agent.start("--once")
                assert agent.process.wait() == 0
            for user in self.by_hand:
                while self.clients[0].answer(user):
                    pass
            if not any(agent.mail(folder) for agent in self.agents
                       for folder in ("", ".RetryFolder1", ".RetryFolder2")):
                return
        raise AssertionError("the mail never came to an end")

    def calendars(self):
        """For each meeting and user, the starts of its entries with the answers that they list."""
        entries = collections.defaultdict(list)
        for user in self.users:
            rows = self.site.brevon("calendar", "--as", user)
            assert rows is not None, f"the calendar of {user} cannot be read"
            for _, start, _, text, people in rows:
                entries[text, user].append((start, dict(re.findall(r"(\w+) \(([^)]*)\)", people))))
        return entries

    def problems(self, meeting, entries):
        """What disagrees about the meeting, and whether a refused command had committed."""
        own = entries[meeting.text, meeting.organiser]
        has, starts, found, refusal = sorted(start for start, _ in own), meeting.starts, [], meeting.refusal
        committed = refusal and has == sorted(map(text_of, meeting.starts))
        if refusal and has == sorted(map(text_of, refusal.before)):
            starts = refusal.before
            if handed := self.mail.handed_by(refusal.sender):
                found.append(Problem("mail", f"its {refusal.verb} failed before its commit, but handed "
                                     f"over mail {len(handed)} time(s)", {meeting.organiser}, set()))
        expected = sorted(map(text_of, starts))
        if has != expected:
            off = set(has) ^ set(expected) | {start for start in has if has.count(start) > 1}
            found.append(Problem("organiser", f"its organiser has {own}", {meeting.organiser}, off))
        for user in meeting.attendees:
            answers = {start: answered.get(user) for start, answered in own}
            accepted = {start for start, answer in answers.items() if answer == "accepted"}
            has = sorted(start for start, _ in entries[meeting.text, user])
            off = (set(has) ^ accepted | {start for start in has if has.count(start) > 1} |
                   {start for start, answer in answers.items() if answer not in ("accepted", "declined")})
            if off:
                found.append(Problem("attendee", f"{user} has {has}, and its organiser the answers {answers}",
                                     {user, meeting.organiser}, off))
        return found, committed

    def excuse(self, meeting, problem, committed):
        if problem.kind != "mail":
            if meeting.text in self.seen_in["FailedFolder"]:
                return "lies in FailedFolder"
            if meeting.text in self.seen_in["RetryFolder2"]:
                return "used up its retries"
            if meeting.text in self.seen_in["RetryFolder1"] and meeting.is_series:
                return "a series, served out of order"
        # Committed, its mail failed: those whom it did not reach still see the meeting as it was.
        if committed and problem.kind == "attendee":
            changed = set(map(text_of, meeting.refusal.before)) ^ set(map(text_of, meeting.starts))
            if problem.starts <= changed:
                return "its command was refused"
        if problem.users & self.interrupted[meeting.text]:
            return "its commit was interrupted"
        return None

    def check(self, footprints):
        self.mail.stop()
        entries = self.calendars()
        outcomes, unexcused, wrong, given_up = collections.Counter(), [], [], 0
        refused = collections.Counter()
        for meeting in (each for client in self.clients for each in client.meetings):
            problems, committed = self.problems(meeting, entries)
            refused[committed] += meeting.refusal is not None
            excuses = [self.excuse(meeting, problem, committed) for problem in problems]
            if unexplained := [problem for problem, excuse in zip(problems, excuses) if not excuse]:
                # No notice explains mail that went out without its commit.
                (wrong if any(problem.kind == "mail" for problem in unexplained) else unexcused).append(
                    f"{meeting}: {unexplained[0].text}; a repair after a cut rebuilt the files of "
                    f"{sorted(self.interrupted[meeting.text])}")
            else:
                outcomes[" and ".join(sorted(set(excuses))) or "agrees"] += 1
                given_up += "used up its retries" in excuses

        self.log.seek(0)
        notices = sum("Sending a non-delivery notice" in line for line in self.log)
        faults = []
        if given_up > notices:
            faults.append("meetings were given up without a notice")
        # A request that could not be mailed again, as when the disk is full, is told to its sender
        # at once, without passing through the retry folders: each notice left over excuses one.
        told = min(len(unexcused), max(0, notices - given_up))
        outcomes.update({"its sender was sent a notice": told, "WRONG": len(wrong) + len(unexcused) - told})
        outcomes = +outcomes  # Without the outcomes that no meeting had.
        faults += wrong + unexcused[told:]
        if self.mail.overflowed:
            faults.append("the watch on the mail missed messages")
        print(f"{self.made} requests, {len(self.users)} users, {self.kills} kills, "
              f"{sum(self.repairs.values())} repairs ({self.left_out} left something out), "
              f"{len(self.seen_in['RetryFolder1'])} meetings retried, {refused.total()} commands "
              f"refused ({refused[True]} after their commit), "
              f"{notices} notices; the disk {'filled once' if self.options.small_disk else 'was not filled'}")
        for outcome, count in outcomes.most_common():
            print(f"{count:8} meetings: {outcome}")
        for agent, ((memory, files), (memory_then, files_then)) in zip(self.agents, footprints):
            print(f"{agent.name}: {memory} to {memory_then} KB, {files} to {files_then} open files")
            if self.made >= 5000 and (memory_then > memory + MEMORY_SLACK_KB or files_then > files + 4):
                faults.append(f"{agent.name} has grown")
        print(*faults[:20], sep="\n")
        return not faults

    def run(self):
        try:
            for each in [self.mail, *self.agents, *self.clients]:
                each.start()
            self.storm()
            footprints = self.calm()
            self.drain()
        finally:
            for agent in self.agents:
                agent.process.kill()
        return self.check(footprints)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("programs", type=pathlib.Path, help="the directory of brevon and BRVAGNT")
    parser.add_argument("--users", type=int, default=200)
    parser.add_argument("--requests", type=int, default=20000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--small-disk", type=pathlib.Path, help="an empty file system that may be filled")
    options = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch, tempfile.TemporaryFile("a+") as log:
        # Where the host allows it, run again with a private file system that is small enough to fill.
        mounted = ["unshare", "--map-root-user", "--mount", "sh", "-c",
                   f'mount -t tmpfs -o size={64 + options.requests // 25}m none "$0" && exec "$@"', scratch]
        if not options.small_disk and subprocess.run([*mounted, "true"], capture_output=True).returncode == 0:
            return subprocess.run([*mounted, sys.executable, *sys.argv, "--small-disk", scratch]).returncode
        return 0 if Soak(options, (options.small_disk or pathlib.Path(scratch)) / "site", log).run() else 1


if __name__ == "__main__":
    sys.exit(main())
