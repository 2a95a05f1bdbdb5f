# Renders a man page's text source to roff (packaging/CMakeLists.txt runs it):
#   awk -v version=1.0.0 -f man.awk triviora.6.txt > triviora.6
# The source:
#   line 1               NAME SECTION one-line summary
#   HEADING              a line starting at column 0: a section heading
#   "  text"             paragraph text (lines join; a blank line starts a new paragraph)
#   "  -x, --flag ARG"   a line starting with "-": an option; the lines under it
#                        indented by 6 describe it
#   "    command"        indented by exactly 4: shown as typed (no filling)
function esc(s) {
  gsub(/\\/, "\\e", s)
  gsub(/-/, "\\-", s)
  if (s ~ /^[.']/) s = "\\&" s
  return s
}
function end_literal() { if (literal) { print ".fi"; print ".RE"; literal = 0 } }
NR == 1 {
  name = $1; section = $2
  summary = $0
  sub(/^[^ ]+ +[^ ]+ +/, "", summary)
  printf ".TH %s %s \"\" \"Triviora %s\" \"Triviora\"\n", toupper(name), section, version
  print ".SH NAME"
  print esc(name) " \\- " esc(summary)
  next
}
/^[ \t]*$/ { end_literal(); pending_pp = 1; in_option = 0; next }
/^[^ ]/ { end_literal(); print ".SH " esc($0); pending_pp = 0; in_option = 0; next }
/^  -/ {
  end_literal()
  line = $0; sub(/^ +/, "", line)
  print ".TP"
  print ".B " esc(line)
  pending_pp = 0; in_option = 1
  next
}
/^      / && in_option { line = $0; sub(/^ +/, "", line); print esc(line); next }
/^    [^ ]/ && !in_option {
  if (!literal) {
    if (pending_pp) print ".PP"
    print ".RS"; print ".nf"; literal = 1
  }
  line = $0; sub(/^    /, "", line); print esc(line)
  pending_pp = 0
  next
}
{
  end_literal()
  if (pending_pp) { print ".PP"; pending_pp = 0 }
  line = $0; sub(/^ +/, "", line); print esc(line)
}
END { end_literal() }
