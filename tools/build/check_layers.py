"""Fails the build when a source includes a header of a library that its target does not declare, when a library
declares a use that none of its files includes, when the declared libraries make a cycle, when code outside platform/
reaches for what only the platform may use, or when a folder of the drawing canvas includes a header of one of its
folders above it.

usage: check_layers.py SOURCE_ROOT USES_FILE

USES_FILE is what cmake/Libraries.cmake writes: the libraries, then one line for each checked target with its folder or
its sources, the library whose sources it compiles itself, and its links. A library must name every library that it
includes directly, and no other; a program may include whatever its links bring, through any depth. A program's own
headers, found beside the file that includes them or under tests/, apps/ or the top of the tree, are checked as its
own; a library's headers are checked with the library.
"""

import functools
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*["<](.+?)[">]', re.MULTILINE)
# Qt's headers: a class by its name, with or without its module's folder (<QString>, <QtCore/QString>, <qstring.h>),
# a module's own header (<QtEndian>) or a whole module (<QtCore>).
QT_HEADER = re.compile(r"(Qt\w+/)?(Q\w+|q\w+\.h)$")
# The Qt headers that code above platform/ may include, by their name alone or in their module's folder: values,
# containers, text, geometry, pictures and painting, which are the vocabulary everywhere. Everything else of Qt
# (objects, timers, threads, files and other devices, widgets, networking, OpenGL, web views, sound) and the GL
# headers belong inside platform/, which wraps them for the layers above.
ABOVE_PLATFORM_QT = {
    "QtCore": {
        "QByteArray", "QByteArrayList", "QByteArrayView", "QChar", "QDate", "QDateTime", "QDebug", "QDir",
        "QFileInfo", "QHash", "QLatin1String", "QLineF", "QList", "QLocale", "QMap", "QMargins", "QMarginsF", "QPoint",
        "QPointF", "QRandomGenerator", "QRect", "QRectF", "QRegularExpression", "QScopeGuard", "QScopedValueRollback",
        "QSet", "QSize", "QSizeF", "QString", "QStringList", "QStringView", "QTime", "QUrl", "QUuid",
        "QVersionNumber", "QtDebug", "QtEndian", "QtMath",
    },
    "QtGui": {
        "QBrush", "QColor", "QFont", "QFontMetricsF", "QImage", "QLinearGradient", "QPainter", "QPainterPath", "QPen",
        "QPolygonF", "QRadialGradient", "QTextDocumentFragment", "QTransform",
    },
}


def platform_only(header):
    """Whether a header is one that only the platform may include."""
    if header.startswith("GL/"):
        return True
    if not QT_HEADER.match(header):
        return False
    module, _, name = header.rpartition("/")
    if module:
        return name not in ABOVE_PLATFORM_QT.get(module, ())
    return not any(name in names for names in ABOVE_PLATFORM_QT.values())


# Every file whose includes count, the included pieces of a source (.inc) among them.
SOURCE = (".h", ".cpp", ".inc")
# The drawing canvas's folders, lowest first: a file may include the headers of its own folder and of those below.
DRAWCANVAS = "drawcanvas"
DRAWCANVAS_ORDER = (
    "canvas/draw",  # stroke geometry: meshes, stamps, the stored render states
    "canvas/strategies",  # how a render canvas turns a segment into pixels
    "remote",  # the remote object contracts and the two registries
    "mementos",  # the shared values: saved states, plain-form helpers, event and notification names
    "canvas",  # the render canvases
    "controllers",  # the brush
    "commands",  # the commands, their entry point and the undo histories
    "actions/macro",  # strokes and the timeline players
    "io",  # recordings and the recorder
    "p2p",  # the peer pipe
    "actions",  # the actions facade and the shortcuts
    ".",  # the canvas root and the pointer
)
# Links as the generator writes them: a name, or a name inside $<TARGET_NAME_IF_EXISTS:…> or $<LINK_ONLY:…>.
LINK_NAME = re.compile(r"^(?:\$<\w+:)*([^$<>:]+?)>*$")


def names(field):
    return [m.group(1) for m in map(LINK_NAME.match, field.split(";")) if m]


def read_uses(path):
    """The libraries, the checked targets (folder, sources, links) and the links of the support targets."""
    libraries, targets, links = [], {}, {}
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        kind, *fields = line.split("|")
        if kind == "libraries":
            libraries = names(fields[0])
        elif kind == "target":
            name, folder, sources, contains, linked = fields
            targets[name] = (folder, [s for s in sources.split(";") if s], names(linked) + names(contains))
            links[name] = targets[name][2]
        elif kind == "links":
            links[fields[0]] = names(fields[1])
    return libraries, targets, links


def library_folders(root, libraries, targets):
    """Each library's include prefix ("platform/core/", "shell/") with its name, the longest prefixes first."""
    prefixes = {}
    for name in libraries:
        folder = Path(targets[name][0])
        prefixes[folder.relative_to(root).as_posix() + "/"] = name
    return sorted(prefixes.items(), key=lambda item: len(item[0]), reverse=True)


def owner(header, prefixes):
    for prefix, name in prefixes:
        if header.startswith(prefix):
            return name
    return None


def files_of(folder, sources, roots):
    """Every file below a library's folder, or a program's sources and the local headers they include."""
    if folder:
        return sorted(p for p in Path(folder).rglob("*") if p.suffix in SOURCE)
    tree = roots[0].parent
    seen, todo = set(), [Path(s) for s in sources if Path(s).suffix in SOURCE and Path(s).is_relative_to(tree)]
    while todo:
        path = todo.pop()
        if path in seen or not path.is_file():
            continue
        seen.add(path)
        for header in includes_of(path):
            found = program_header(path.parent, header, roots)
            if found:
                todo.append(found)
    return sorted(seen)


# The test programs share most of their headers, so each file is read, and each include looked for, once a run.
@functools.cache
def includes_of(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8"))


@functools.cache
def program_header(folder, header, roots):
    """The program's own file that an include names, beside the including file or under one of the roots, or None."""
    for base in (folder, *roots):
        candidate = base / header
        if candidate.is_file() and not candidate.resolve().is_relative_to(roots[0]):
            return candidate.resolve()
    return None


def closure(name, links, libraries):
    reached, todo = set(), [name]
    while todo:
        for linked in links.get(todo.pop(), []):
            if linked not in reached and (linked in libraries or linked in links):
                reached.add(linked)
                todo.append(linked)
    return reached


def cycle(graph):
    """One cycle of the graph as a list of names, or None."""
    state, path = {}, []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for next_node in graph.get(node, []):
            if state.get(next_node) == "open":
                return path[path.index(next_node) :] + [next_node]
            if next_node not in state:
                found = visit(next_node)
                if found:
                    return found
        path.pop()
        state[node] = "done"
        return None

    for node in graph:
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def violations(root, uses_file):
    libraries, targets, links = read_uses(uses_file)
    prefixes = library_folders(root, libraries, targets)
    roots = (root, root.parent / "tests", root.parent / "apps", root.parent)
    graph = {name: [n for n in targets[name][2] if n in libraries] for name in libraries}

    found = cycle(graph)
    if found:
        yield f"error: the declared libraries make a cycle: {' -> '.join(found)}"

    for name, (folder, sources, linked) in targets.items():
        is_library = name in libraries
        allowed = set(graph[name]) if is_library else closure(name, links, libraries)
        allowed.add(name)
        inside_platform = is_library and Path(folder).relative_to(root).parts[0] == "platform"
        included = set()
        for source in files_of(folder, sources, roots):
            for header in includes_of(source):
                used = owner(header, prefixes)
                included.add(used)
                if used and used not in allowed:
                    yield f"{source}: error: {name} includes {header} but does not declare {used} among its uses"
                elif is_library and header.startswith("../"):
                    yield f"{source}: error: {header} reaches out of its folder by a relative path"
                elif is_library and not inside_platform and platform_only(header):
                    yield f"{source}: error: {header} belongs inside platform/"
        if is_library:
            for unused in sorted(set(graph[name]) - included):
                yield f"{folder}/CMakeLists.txt: error: {name} declares {unused} among its uses but includes none of it"

    yield from drawcanvas_order(root)


def drawcanvas_folder(path):
    folder = Path(path).parent.as_posix()
    return "." if folder in ("", ".") else folder


def drawcanvas_order(root):
    """Every include inside the drawing canvas that reaches a folder above the including file's own."""
    tree = root / DRAWCANVAS
    if not tree.is_dir():
        return
    rank = {folder: place for place, folder in enumerate(DRAWCANVAS_ORDER)}
    for source in sorted(p for p in tree.rglob("*") if p.suffix in SOURCE):
        relative = source.relative_to(tree).as_posix()
        own = drawcanvas_folder(relative)
        if own not in rank:
            yield f"{source}: error: {DRAWCANVAS}/{own} has no place in the drawing canvas's order of folders"
            continue
        for header in INCLUDE.findall(source.read_text(encoding="utf-8")):
            if not header.startswith(DRAWCANVAS + "/"):
                continue
            header = header[len(DRAWCANVAS) + 1 :]
            used = drawcanvas_folder(header)
            if rank.get(used, len(rank)) > rank[own]:
                yield (
                    f"{source}: error: {DRAWCANVAS}/{relative} includes {DRAWCANVAS}/{header}, "
                    f"whose folder lies above its own"
                )


if __name__ == "__main__":
    sys.exit("\n".join(violations(Path(sys.argv[1]).resolve(), sys.argv[2])) or None)
