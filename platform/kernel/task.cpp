/*
 * Keeps the handles of the tasks and which of them is current. A task runs no code of its own:
 * SwitchTask only changes what GetCurrentTask reports.
 */
#include "platform/task.h"

#include <cstdio>
#include <cstdlib>

#include "platform/handle_table.h"
#include "platform/module.h"
#include "platform/text.h"

namespace brevon::kernel {
namespace {

struct Task {};

struct Tasks {
  HandleTable<HTASK, Task> table;
  // Members are initialised in order: the table must exist before the program's task is added to
  // it.
  HTASK program = table.Add(std::make_unique<Task>());
  HTASK current = program;
};

}  // namespace
}  // namespace brevon::kernel

using namespace brevon;
using namespace brevon::kernel;

HTASK GetCurrentTask() { return LibraryData<Tasks>().current; }

BOOL IsTask(HTASK task) { return LibraryData<Tasks>().table.Find(task) != nullptr; }

void TerminateApp(HTASK task) {
  Tasks& tasks = LibraryData<Tasks>();
  if (!task) task = tasks.current;
  if (task == tasks.program) {
    // Nothing is tidied up: after a fatal error no half-made change may reach a file.
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
  }
  // Ending any other task returns to the caller, and so does FatalAppExit when such a task is
  // current.
  tasks.table.Remove(task);
  if (task == tasks.current) tasks.current = tasks.program;
}

void FatalAppExit(const char* message) {
  std::fprintf(stderr, "%s\n", AnsiToUtf8(TextOrEmpty(message)).c_str());
  TerminateApp(nullptr);
}

HTASK CreateTask() { return LibraryData<Tasks>().table.Add(std::make_unique<Task>()); }

HTASK SwitchTask(HTASK task) {
  Tasks& tasks = LibraryData<Tasks>();
  // Returns the task that was current, so passing the result back undoes the switch.
  return IsTask(task) ? std::exchange(tasks.current, task) : tasks.current;
}
