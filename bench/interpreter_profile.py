#!/usr/bin/env python3
"""Where an engine row of bench_interpreter spends its instructions, grouped by what they do.

Usage: bench/interpreter_profile.py BUILD/bench/bench_interpreter [row] [--source TREE] [--detail]

The row (Fib25 unless named) runs alone under `valgrind --tool=callgrind --dump-instr=yes`,
collecting only inside RunEngine. Each executed instruction is joined with `objdump -l`'s
inline function and source line, and put in a group by that function or the line's text (the
source read from TREE, by default the tree this script is in: give the tree the binary was built
from). Costs are a turn's (an iteration, a call, an instance, as interpreter_counts.py counts
them) over every run the process made (the calls of RunEngine), the first included, with the
harness's own few hundred instructions a run, so the total comes out a little above that
script's figure. Groups follow the source lines the compiler kept, so an instruction
it merged from two lines lands in one of them: a group moves by a few instructions that way.
"""
import collections
import glob
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache folder beside the sources
from interpreter_counts import ROWS  # a row's turns a run  # noqa: E402

LOOP = "dispatch: the run loop's turns"
AT_ONCE = "dispatch: runs entered at once, handler entry, code words, position"
CALL = "call set-up: the script's lookup, the plain way's checks"
PUSH = "frame push: the caller's state saved, the callee's set"
LOCALS = "locals state: the callee's taken, the caller's put back"
ARGS = "argument reads"
COMPARE = "compare and branch"
ARITH = "arithmetic"
RETURN = "return: the plain way's checks"
POP = "frame pop: the caller's state back"
COPIES = "value copies: results pushed, the returned value"
GUARDS = "fast-path guards: debugger, stack kinds"
GROUPS = [LOOP, AT_ONCE, CALL, PUSH, LOCALS, ARGS, COMPARE, ARITH, RETURN, POP, COPIES, GUARDS]

# By the inline function the instruction came from, first match wins.
BY_FUNCTION = [
    (LOOP, r"^RunLoop"),
    (AT_ONCE, r"^(VM_RunAtOnce|RunNext|PushThenRunNext|Entered)"),
    (CALL, r"^(Script_Get|CScript::GetCode|CallById|CCode::IsConstructor|CCode::HasNoLocals)"),
    (LOCALS, r"^(TakeCalleeLocals|VM_PendingLocals|VM_ReleaseLocalSlots|VM_PendingLocalsThatFit)"),
    (ARGS, r"^(ArgumentOf|VM_CachedArgument|ReadNumber|RValue_Kind|VM_IsFrameScalar)"),
    (ARITH, r"^(ReadRight|VM_Immediate|VM_Operation)"),
    (COMPARE, r"^(VM_CompareByDifference|VM_Mode|VM_CountBranch|Jump|VM_Branch|VM_ThreadIndexOf|VM_RealDifference)"),
    (RETURN, r"^RValue_IsRefKind"),
]
# Otherwise by "function|source line".
BY_TEXT = [
    (AT_ONCE, r"std::memcpy\(&value, at, sizeof value\)"),  # VM_Read: a code word
    (LOCALS, r"locals"),
    (GUARDS, r"g_VMDebugHooks|KIND_NUMBER|frame - top < 32|reinterpret_cast<const uint8_t\*>\(e->frame\)"),
    (COPIES, r"memcpy|\*out = \*value"),
    (AT_ONCE, r"JoinKind|JoinsPlain|joins\["),
    (PUSH, r"^PushFrame\|"),
    (RETURN, r"^(VM_IsPlainReturn|Return<[^|]*|VM_DoRetThenRun)\|"),
    (POP, r"^(VM_PopPlainFrameInline|VM_TakeCaller)"),
    (CALL, r"^(VM_CallScriptThenRun|VM_FastCallScript|PlainCall<[^|]*|EnterScript<[^|]*)\|"),
    (ARITH, r"VM_Immediate|left\.real|add \?|const bool add|right = "),
    (COMPARE, r"truth|branch|epsilon|difference|onTrue"),
    (ARGS, r"reference|value == nullptr|found|g_VariableNotFound"),
    (AT_ONCE, r"."),
]


def profile(binary, row, folder):
    subprocess.run(["valgrind", "--tool=callgrind", "--dump-instr=yes", "--toggle-collect=*RunEngine*", binary,
                    f"--benchmark_filter=^Engine_{row}$", "--benchmark_min_time=0.01"],
                   cwd=folder, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    (out,) = glob.glob(os.path.join(folder, "callgrind.out.*"))
    return out


def instruction_costs(out):
    """Self cost by instruction address (the inclusive lines after calls= are left out), and the
    runs of the row: the calls of RunEngine."""
    costs = collections.Counter()
    address = line = 0
    after_call = False
    names = {}
    target = ""
    runs = 0

    def position(token, previous):
        if token == "*":
            return previous
        return previous + int(token, 0) if token[0] in "+-" else int(token, 0)

    for text in open(out):
        if m := re.match(r"(c?)fn=\((\d+)\)(?: (.*))?", text):
            if m.group(3):
                names[m.group(2)] = m.group(3)
            target = names.get(m.group(2), "") if m.group(1) else ""
        elif text.startswith("calls="):
            after_call = True
            if "RunEngine(" in target:
                runs += int(text.split()[0][len("calls="):])
        elif text[:1] in "0123456789+-*" and text.strip():
            fields = text.split()
            address, line = position(fields[0], address), position(fields[1], line)
            if not after_call and len(fields) > 2:
                costs[address] += int(fields[2])
            after_call = False
    return costs, runs


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    detail = "--detail" in sys.argv
    tree = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if "--source" in sys.argv:
        tree = sys.argv[sys.argv.index("--source") + 1]
        args.remove(tree)
    binary = os.path.abspath(args[0])
    row = args[1] if len(args) > 1 else "Fib25"
    with tempfile.TemporaryDirectory() as folder:
        costs, runs = instruction_costs(profile(binary, row, folder))
    lines = {}

    def source(path, number):
        if path not in lines:
            full = os.path.join(tree, path.split("../", 1)[-1].lstrip("./"))
            lines[path] = open(full).read().split("\n") if os.path.isfile(full) else []
        text = lines[path]
        return text[number - 1].strip() if 0 < number <= len(text) else ""

    listing = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "-C", "-l", binary], capture_output=True,
                             text=True, check=True).stdout
    totals = collections.OrderedDict((group, 0.0) for group in GROUPS + ["outside the interpreter"])
    parts = collections.defaultdict(collections.Counter)
    symbol = inline = path = ""
    number = 0
    for text in listing.splitlines():
        if m := re.match(r"^[0-9a-f]+ <(.*)>:$", text):
            symbol, path, number = m.group(1), "", 0
            inline = "RunLoop" if "::RunLoop<" in symbol else re.sub(r"\(.*", "", symbol)
        elif m := re.match(r"^(\.?/\S*):(\d+)", text):
            path, number = m.group(1), int(m.group(2))
        elif re.match(r"^\S.*\(.*\):$", text):
            words = re.sub(r"\(.*", "", text.replace("(anonymous namespace)::", "")).split()
            inline = "RunLoop" if "::RunLoop<" in symbol else (words[-1] if words else "?")
        elif (m := re.match(r"^\s+([0-9a-f]+):", text)) and costs.get(int(m.group(1), 16)):
            cost = costs[int(m.group(1), 16)] / (ROWS[row][0] * runs)
            key = f"{inline}|{source(path, number)}"
            group = "outside the interpreter"
            if symbol.startswith(("VM_", "unsigned char* (anonymous namespace)::")):
                group = next((g for g, rx in BY_FUNCTION if re.search(rx, inline)), None) or next(
                    g for g, rx in BY_TEXT if re.search(rx, key))
            totals[group] += cost
            parts[group][key] += cost
    print(f"| Instructions a turn of {row} | |\n|---|---|")
    for group, cost in totals.items():
        print(f"| {group} | {cost:.1f} |")
    print(f"| total | {sum(totals.values()):.1f} |")
    if detail:
        for group in totals:
            print(f"\n{group}")
            for key, cost in parts[group].most_common():
                if cost >= 0.05:
                    print(f"{cost:7.2f}  {key[:140]}")


if __name__ == "__main__":
    main()
