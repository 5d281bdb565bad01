/*
 * Turns a request for a field, level and time range into the pairs of message indices to read.
 * ChooseFields drives it: ChoosePair settles the two short names, then the messages bearing them
 * are narrowed to one level, grouped by valid time, and each group is checked to be one U and one
 * V on matching grids. The order matters, since later steps rely on what earlier ones have
 * ensured. A failed check throws at once, so a caller gets the complete list or none of it.
 */
#include "field/field_choice.h"

#include <algorithm>
#include <map>

#include "common/text.h"
#include "field/field_input.h"

namespace vanemark {

namespace {

// A level as compared: no blanks, lower case. "500 hPa" is "500hpa".
std::string LevelKey(const std::string& level) {
  std::string key;
  for (char c : level) {
    if (c == ' ' || c == '\t') continue;
    key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return key;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

bool Holds(const std::vector<tForecastMessage>& messages, const std::string& name) {
  return std::any_of(messages.begin(), messages.end(),
                     [&](const tForecastMessage& m) { return m.ShortName == name; });
}

// Owns its strings, unlike tComponentPair, because the names may be cut from the text the user
// typed.
struct tChosenPair {
  std::string U, V;
};

// A returned pair has both names somewhere among the messages, though not necessarily on one level
// or at one time; ChooseFields checks that afterwards.
tChosenPair ChoosePair(const std::vector<tForecastMessage>& messages, const std::string& field,
                       const std::string& source) {
  const std::string holds = " It holds " + HoldingsText(messages) + ".";
  const std::string asked = Trimmed(field);
  if (!asked.empty()) {
    tChosenPair pair;
    const size_t slash = asked.find('/');
    if (slash != std::string::npos) {
      // The split is at the first slash, so "a/b/c" gives U "a" and V "b/c", which the slash left
      // in V then rejects. Blanks around either name are dropped: "10u / 10v" works.
      pair = {Trimmed(asked.substr(0, slash)), Trimmed(asked.substr(slash + 1))};
      if (pair.U.empty() || pair.V.empty() || pair.V.find('/') != std::string::npos) {
        throw EFieldInput("--field " + asked + ": name two components as U/V, e.g. 10u/10v");
      }
    } else {
      bool known = false;
      for (const tComponentPair& p : KnownComponentPairs()) {
        // Either half selects the pair, in the table's order: "10v" gives U "10u" and V "10v". The
        // comparison is exact, so letter case counts here, unlike for levels.
        if (asked == p.U || asked == p.V) {
          pair = {p.U, p.V};
          known = true;
          break;
        }
      }
      if (!known) {
        throw EFieldInput("--field " + asked +
                          ": that is not a component of a known pair; name both components as U/V, e.g. " +
                          asked + "/...");
      }
    }
    const bool hasU = Holds(messages, pair.U), hasV = Holds(messages, pair.V);
    if (!hasU && !hasV) {
      throw EForecastError(source + " holds no " + pair.U + " or " + pair.V + "." + holds);
    }
    if (!hasU || !hasV) {
      throw EForecastError(source + " has " + (hasU ? pair.U : pair.V) + " but no " +
                           (hasU ? pair.V : pair.U) + " to pair with it." + holds);
    }
    return pair;
  }

  std::vector<std::string> complete;
  std::vector<tChosenPair> completePairs;
  // Keeps the first half pair found, for an error raised only when no pair is complete: a file
  // with 10u, u and v quietly gives u/v.
  std::string lone;
  for (const tComponentPair& p : KnownComponentPairs()) {
    const bool hasU = Holds(messages, p.U), hasV = Holds(messages, p.V);
    if (hasU && hasV) {
      complete.push_back(std::string(p.U) + "/" + p.V);
      completePairs.push_back({p.U, p.V});
    } else if ((hasU || hasV) && lone.empty()) {
      lone = std::string(hasU ? p.U : p.V) + " has no partner " + (hasU ? p.V : p.U);
    }
  }
  // Looking at the front alone is enough because 10u/10v heads KnownComponentPairs. If it were
  // moved down that table, a file with several pairs would end in the error below instead of this
  // default.
  if (!completePairs.empty() && completePairs.front().U == std::string("10u")) return completePairs.front();
  if (completePairs.size() == 1) return completePairs.front();
  if (completePairs.size() > 1) {
    throw EForecastError(source + " holds several vector fields: " + Joined(complete) +
                         ". Choose one with --field");
  }
  if (!lone.empty()) throw EForecastError(source + ": " + lone + "." + holds);
  throw EForecastError(source + " holds no vector field." + holds +
                       " Name two components with --field U/V, e.g. --field 10u/10v");
}

// Needs at least one time, in increasing order: the long form takes the first and last entries as
// the ends of the run. Up to four times are listed one by one.
std::string TimesText(const std::vector<std::int64_t>& times) {
  if (times.size() == 1) return "its one time is " + ValidTimeText(times.front());
  if (times.size() <= 4) {
    std::vector<std::string> texts;
    for (std::int64_t t : times) texts.push_back(ValidTimeText(t));
    return "its times are " + Joined(texts);
  }
  return "its " + std::to_string(times.size()) + " times run from " + ValidTimeText(times.front()) + " to " +
         ValidTimeText(times.back());
}

std::string RangeText(const tTimeRange& range) {
  if (range.From == range.To) return "at " + ValidTimeText(range.From);
  // The extreme 64-bit values stand for an end left open, so they are never printed as dates.
  if (range.From == INT64_MIN) return "until " + ValidTimeText(range.To);
  if (range.To == INT64_MAX) return "from " + ValidTimeText(range.From);
  return "within " + ValidTimeText(range.From) + " to " + ValidTimeText(range.To);
}

}  // namespace

const std::vector<tComponentPair>& KnownComponentPairs() {
  static const std::vector<tComponentPair> kPairs = {{"10u", "10v", false},
                                                     {"100u", "100v", false},
                                                     {"u", "v", false},
                                                     {"ucurr", "vcurr", true},
                                                     {"uoe", "von", true}};
  return kPairs;
}

bool IsCurrent(const std::string& uName, const std::string& vName) {
  for (const tComponentPair& p : KnownComponentPairs()) {
    if (uName == p.U && vName == p.V) return p.Current;
  }
  // rfind with position 0 tests only the start of the name, so this is a prefix match; pairs in
  // the table have been answered before it.
  return uName.rfind("uo", 0) == 0 && vName.rfind("vo", 0) == 0;
}

std::string HoldingsText(const std::vector<tForecastMessage>& messages) {
  std::vector<std::string> names;
  std::map<std::string, std::vector<std::string>> levels;
  for (const tForecastMessage& m : messages) {
    auto& of = levels[m.ShortName];
    // An empty list means a name not met before, since every message adds a level to its name's
    // list at first sight. The map sorts by name, so the separate vector is what keeps the file's
    // order.
    if (of.empty()) names.push_back(m.ShortName);
    if (std::find(of.begin(), of.end(), m.Level) == of.end()) of.push_back(m.Level);
  }
  std::vector<std::string> parts;
  for (const std::string& name : names) parts.push_back(name + " (" + Joined(levels[name]) + ")");
  return parts.empty() ? "nothing" : Joined(parts);
}

std::vector<tFieldPair> ChooseFields(const std::vector<tForecastMessage>& messages,
                                     const tFieldRequest& request, const std::string& source) {
  const tChosenPair pair = ChoosePair(messages, request.Field, source);
  const std::string pairName = pair.U + "/" + pair.V;

  std::vector<const tForecastMessage*> ofPair;
  std::vector<std::string> levels;
  for (const tForecastMessage& m : messages) {
    if (m.ShortName != pair.U && m.ShortName != pair.V) continue;
    ofPair.push_back(&m);
    // Spellings with the same LevelKey count as one level, and the first one met is kept for the
    // messages: "500 hPa" and "500hPa" do not force a choice.
    if (std::none_of(levels.begin(), levels.end(),
                     [&](const std::string& l) { return LevelKey(l) == LevelKey(m.Level); })) {
      levels.push_back(m.Level);
    }
  }

  std::string levelKey;
  if (!Trimmed(request.Level).empty()) {
    levelKey = LevelKey(request.Level);
    if (std::none_of(levels.begin(), levels.end(),
                     [&](const std::string& l) { return LevelKey(l) == levelKey; })) {
      throw EForecastError(source + " has no " + pairName + " at " + Trimmed(request.Level) + ": it has " +
                           (levels.size() == 1 ? "it" : "them") + " at " + Joined(levels));
    }
  } else if (levels.size() > 1) {
    throw EForecastError(source + " has " + pairName + " on " + std::to_string(levels.size()) +
                         " levels: " + Joined(levels) + ". Choose one with --level");
  } else {
    // ChoosePair has found both names among the messages, so there is exactly one level here and
    // front() is valid.
    levelKey = LevelKey(levels.front());
  }

  // The level's messages by valid time: its U and its V.
  struct tAtTime {
    std::vector<const tForecastMessage*> U, V;
  };
  std::map<std::int64_t, tAtTime> byTime;
  std::vector<std::int64_t> allTimes;
  std::string level;
  for (const tForecastMessage* m : ofPair) {
    if (LevelKey(m->Level) != levelKey) continue;
    level = m->Level;
    // Times are gathered before the range filter, so that the error for an empty selection can
    // tell which times the level does have.
    if (std::find(allTimes.begin(), allTimes.end(), m->ValidTime) == allTimes.end()) {
      allTimes.push_back(m->ValidTime);
    }
    if (!request.Time.Contains(m->ValidTime)) continue;
    tAtTime& at = byTime[m->ValidTime];
    (m->ShortName == pair.U ? at.U : at.V).push_back(m);
  }
  if (byTime.empty()) {
    // Sorted because the times come in file order and TimesText wants them increasing. At least
    // one is present, as the level is known to occur.
    std::sort(allTimes.begin(), allTimes.end());
    throw EForecastError(source + " has no " + pairName + " at " + level + " " + RangeText(request.Time) +
                         ": " + TimesText(allTimes));
  }

  std::vector<tFieldPair> fields;
  // The map is walked by increasing key, which puts the result in order of valid time whatever the
  // file's order.
  for (const auto& [time, at] : byTime) {
    const std::string where = " at " + level + ", " + ValidTimeText(time);
    for (const auto* list : {&at.U, &at.V}) {
      // Must come before front() is used below, which would silently ignore a second message.
      // Index counts from 0 and the text from 1: indices 0 and 2 are reported as messages 1 and 3.
      if (list->size() > 1) {
        throw EForecastError(source + " holds " + list->front()->ShortName + where + " twice: messages " +
                             std::to_string((*list)[0]->Index + 1) + " and " +
                             std::to_string((*list)[1]->Index + 1));
      }
    }
    // A group is created only when a message goes into it, so at most one side is empty and the
    // other can be named as present.
    if (at.U.empty() || at.V.empty()) {
      const std::string has = at.U.empty() ? pair.V : pair.U, lacks = at.U.empty() ? pair.U : pair.V;
      throw EForecastError(source + ": " + has + where + " has no partner " + lacks);
    }
    const tForecastMessage& u = *at.U.front();
    const tForecastMessage& v = *at.V.front();
    if (u.Grid != v.Grid || u.Points != v.Points) {
      throw EForecastError(source + ": " + pair.U + " and " + pair.V + where + " lie on different grids (" +
                           u.Grid + " of " + std::to_string(u.Points) + " points, " + v.Grid + " of " +
                           std::to_string(v.Points) + " points)");
    }
    fields.push_back({u.Index, v.Index, pair.U, pair.V, u.Level, time});
  }
  return fields;
}

}  // namespace vanemark
