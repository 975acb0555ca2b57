#!/bin/sh
# The DOS speed figures: PANELBEN.COM (the editor's drawing and history) and
# DOSREF.COM (the same pixels written as straight as they go) in one DOSBox
# run at fixed cycles, then each figure beside its limit or its twin, with
# the ratio and its goal. Usage: dos-bench.sh DOS_BUILD_DIR CYCLES
set -eu
dir=$(cd "$1" && pwd)
cycles=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dir/PANELBEN.COM" "$dir/DOSREF.COM" "$work/"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy dosbox -exit \
	-c "config -set cpu cycles=fixed $cycles" -c "config -set cpu core=normal" \
	-c "mount c $work" -c "c:" -c "PANELBEN > PANELBEN.TXT" -c "DOSREF > DOSREF.TXT" -c "exit" \
	>/dev/null 2>&1
tr -d '\r' < "$work/PANELBEN.TXT" > "$work/editor.txt"
tr -d '\r' < "$work/DOSREF.TXT" > "$work/limit.txt"
echo "DOSBox, $cycles cycles a millisecond (normal core):"
cat "$work/editor.txt"
awk -v cycles="$cycles" '
	FNR == NR { split($0, f, ": "); limit[f[1]] = f[2] + 0; next }
	{ split($0, f, ": "); now[f[1]] = f[2] + 0; order[++n] = f[1] }
	END {
		printf "\n%-46s %10s %10s %7s %7s\n", "work", "now", "limit", "ratio", "goal"
		row("panel redraw", now["panel redraw"], limit["panel redraw"], 1.1)
		row("working screen", now["working screen"], limit["working screen"], 1.2)
		row("whole-font key, history full against empty", now["whole-font key, history full"],
		    now["whole-font key, history empty"], 1.2)
		row("ROM font load, history full against empty", now["ROM font load, history full"],
		    now["ROM font load, history empty"], 1.2)
		row("pixel toggle, history full against empty", now["pixel toggle, history full"],
		    now["pixel toggle, history empty"], 1.2)
		# A 386 or a 486 runs the same instructions at its own pace; DOSBox
		# at fixed cycles counts about one a cycle.
		printf "\npanel redraw: about %d thousand instructions; at 6 MIPS (a 386DX-33) %d ms, at 20 MIPS (a 486DX2-66) %d ms, before the wait for ISA display memory\n",
		    now["panel redraw"] * cycles / 1000, now["panel redraw"] * cycles / 6000,
		    now["panel redraw"] * cycles / 20000
	}
	function row(what, a, b, goal,   ratio) {
		ratio = b > 0 ? a / b : 0
		printf "%-46s %7.1f ms %7.1f ms %6.2fx %5s%s\n", what, a, b, ratio, "<= " goal "x",
		    (ratio > goal ? "  (over)" : "")
	}' "$work/limit.txt" "$work/editor.txt"
