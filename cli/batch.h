// vanemark-track's tables: an arrow for every row of a CSV table
// (cli/arrow_table.h), all in one KML, GPX or GeoJSON file, or each in an
// OziExplorer track file of its own; the progress line on a terminal, and
// the reports of bad rows.
#pragma once

#include "cli/options.h"
#include "cli/track_tool.h"

namespace vanemark {

// Runs --csv, for options that ParseOptions accepted for a table: reads the
// table options.csv names ("-" for streams.in) and writes options.output.
//
// One KML, GPX or GeoJSON file is written in one pass, row by row, and
// committed only when every row was good. OziExplorer track files take two
// passes, so that memory and open files stay the same however many rows
// there are: every row is checked first (standard input is kept in a
// temporary file to be read again, common/spool.h), then each file is
// written in turn, named by the pattern's {n} (the row's number) and
// {name} (the row's name, made fit for a file name). A file that cannot be
// written stops the batch; those written before it stay, and the message
// says how many.
//
// The table is never written over: an --output that is the table's own
// file (by any name or link, common/file_identity.h; standard input's file
// too) is refused before anything is read, and a row whose track file
// would be the table is a bad row:
//   "--output t.json is the table that --csv reads: write the arrows to another file"
//   "t.csv:2: column name: the name gives the table being read, t.csv"
// A row's file name that is too long for the file system is a bad row as
// well, found while the rows are checked:
//   "t.csv:3: column name: the name gives a file name too long for the file system, aaa...a.plt"
//
// On Windows a file name is written as Windows takes it
// (common/windows_names.h): a device's name gets an underscore after its
// stem, and dots and blanks at the end are dropped, each change reported
// as the file is written:
//   "t.csv:2: CON.plt is written as CON_.plt, as Windows takes CON.plt for a device"
//   "t.csv:3: a.plt. is written as a.plt, as Windows drops the dots and blanks at the end of a file name"
// Two rows whose file names differ only in letter case, one file there,
// are a bad row while the rows are checked:
//   "t.csv:4: column name: the name gives a.plt, which Windows takes for the file of line 3, as the
//    two names differ only in letter case: rename one of the two rows"
// Elsewhere names stay as they are.
//
// Bad rows are each reported on streams.err, the first 20 of them, as
// "vanemark-track: FILE:LINE: column NAME: what is wrong", then counted:
// "vanemark-track: FILE: 3 bad rows; nothing is written". On a terminal
// (streams.errIsTerminal) a progress line shows once the batch has run for
// a second.
//
// Gives kExitWritten, kExitBadInput for bad rows or a table that changed
// while it was read, or kExitNotWritten for a track file that cannot be
// written, each reported. Throws, for RunTrackTool to report: EInputError
// for an option that is wrong for every row (--heading, --length), a table
// that cannot be opened or read a second time, whose header names no
// usable columns, or that has no rows below its header ("FILE: no rows
// below the header; nothing is written"); EInOutError when the one file cannot be written or
// standard input cannot be kept in a temporary file, and
// std::runtime_error when standard input cannot be read (common/spool.h).
int RunTable(const tTrackToolOptions& options, const tToolStreams& streams);

}  // namespace vanemark
