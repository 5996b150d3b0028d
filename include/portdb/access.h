// QWPORTDB: who may open a file. Changes need `DBACCESS_OWNER` and count from the next open on.
//
// Levels and the password are honoured by this library, not enforced by the file: whoever can read
// the file's bytes can read both. The host's file permissions are the real protection.
#pragma once

#include "portdb/types.h"

inline constexpr size_t DBACL_MAX_PASSWORD = 31;

// What `DBACLCHECKNOPASSWORD` returns besides `IDOK` and `IDCANCEL`.
inline constexpr int16_t DBACL_NOT_WARNED = -1;
inline constexpr int16_t DBACL_SET_PASSWORD = 110;

/// The level granted at open.
BRV_EXPORT DBACCESSLEVEL DBACLGETACCESSLEVEL(DBFILE file);

/// Makes `name` an owner, and sets the level of users who are not in the access list.
BRV_EXPORT BOOL DBACLSETOWNER(DBFILE file, const char* name, DBACCESSLEVEL default_level);

/// Asks for a new password twice and stores it. Returns 0 on Cancel too, and when the file was
/// opened without an owner window, which never asks.
BRV_EXPORT BOOL DBACLSETPASSWORD(HWND owner, DBFILE file);

/// Stores a password; an empty one removes it, and one that is too long is `RV_Warning`.
BRV_EXPORT BOOL DBACLWRITEPASSWORD(DBFILE file, const char* password);

/// A single-user file is opened unshared, unless it lies on the network.
BRV_EXPORT BOOL DBACLSETSINGLEUSER(DBFILE file, BOOL single_user);
/// Puts the file's single-user flag into `single_user`.
BRV_EXPORT BOOL DBACLGETSINGLEUSER(DBFILE file, BOOL* single_user);

/// Warns the owner of a network file that has no password. Returns the button chosen, or
/// `DBACL_NOT_WARNED`.
BRV_EXPORT int16_t DBACLCHECKNOPASSWORD(HWND owner, DBFILE file);

/// Lets the user see and, at level 5, edit the access list, the default level and the password in a
/// modal dialog over `owner`. Changes are stored as they are made. Returns 1 when the dialog was
/// closed, 0 when it could not run; a file opened without an owner window never shows it.
BRV_EXPORT BOOL DBACLMAINTAIN(HWND owner, DBFILE file);

/// The dialog procedure of `DBACLMAINTAIN`.
BRV_EXPORT LRESULT ACLMAINTAINDLGPROC(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam);

/// Hears from the directory's name picker over that dialog (a `DIRNAMESPROC`): adds each name
/// handed over, with the default level. Returns 0 when a name could not be added.
BRV_EXPORT BOOL ACLMAINTAIN_ONNAMESCALLBACK(BOOL redraw, BOOL closing, uint16_t reserved,
                                            HWND dialog, const char* name, uint16_t value);
