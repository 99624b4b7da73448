"""The latency goals, each with Ezgivar's figure and the best peer's of the same run."""

GOALS = (
    # (metric, limit per kind in ms, no single press over this many ms)
    ("Play after Stop → first sound", {"mp3": 10.0, "wav": 10.0, "mid": 20.0}, None),
    ("Next on a {size}-item list → sound", {"mp3": 10.0, "wav": 10.0, "mid": 20.0}, 50.0),
    ("first Play of a new item → first sound", {"mp3": 15.0, "wav": 15.0, "mid": 25.0}, None),
)


def _list_sizes(results):
    sizes = set()
    for row in results.rows():
        words = row["metric"].split()
        if row["metric"].startswith("Next on a ") and words[3].endswith("-item"):
            sizes.add(words[3].removesuffix("-item"))
    return sorted(sizes, key=int) or ["1000"]


def rows(results):
    """(goal, Ezgivar's median, min, max, best peer or None, its median, met) per goal and
    kind that Ezgivar has a figure for."""
    out = []
    for metric, limits, worst in GOALS:
        for size in _list_sizes(results) if "{size}" in metric else [None]:
            name = metric.format(size=size)
            for kind, limit in limits.items():
                values = results.values(name, "ezgivar", kind)
                if not values:
                    continue
                median = results.median(name, "ezgivar", kind)
                peers = {s: results.median(name, s, kind) for s in results.subjects(name, kind)
                         if s != "ezgivar"}
                best = min(peers, key=peers.get) if peers else None
                met = median <= limit and (worst is None or max(values) <= worst)
                goal = f"{name} ({kind}) ≤ {limit:.0f} ms"
                if worst is not None:
                    goal += f", none of the presses over {worst:.0f} ms"
                out.append((goal, median, min(values), max(values), best,
                             peers.get(best), met))
    return out


def table(results):
    lines = ["| goal | Ezgivar | best peer | Ezgivar ÷ best peer | met |", "|---|---|---|---|---|"]
    for goal, median, low, high, best, peer, met in rows(results):
        peer_text = f"{best} {peer:.1f} ms" if best else "—"
        ratio = f"{median / peer:.2f}" if best and peer > 0 else "—"
        lines.append(f"| {goal} | {median:.1f} ms ({low:.0f}–{high:.0f}) | {peer_text} | "
                     f"{ratio} | {'yes' if met else '**no**'} |")
    return lines
