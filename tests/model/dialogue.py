"""A reference model of the dictionary's console dialogue, for the tests.

It is written independently of the program, as simply as possible: the tree
is nested Python objects walked by recursion, so it suits small sessions.
`run(session)` returns the exact bytes the program must print for the bytes
typed, and its exit status.
"""

MENU = (b"\n\n"
        b"1.Create the dictionary \n"
        b"2.Add word \n"
        b"3.Update meaning of certain word\n"
        b"4.Delete word \n"
        b"5.Display Inorder of the dictionary \n"
        b"6.Display Preorder of the dictionary \n"
        b"7.Display Postorder of the dictionary \n"
        b"8.Display Levelorder of the dictionary \n"
        b"9.Display the structure like tree \n"
        b"\n\n Enter your Choice : \n")
CONTINUE = b"\n ENTER  1 TO CONTINUE AND 2 TO EXIT "
SPACE = b" \t\n\v\f\r"
BYTE_ORDER_MARK = b"\xef\xbb\xbf"
INT_MIN, INT_MAX = -2**31, 2**31 - 1


class InputEnded(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def _skip(self):
        while self.pos < len(self.data) and self.data[self.pos] in SPACE:
            self.pos += 1

    def token(self):
        self._skip()
        start = self.pos
        while self.pos < len(self.data) and self.data[self.pos] not in SPACE:
            self.pos += 1
        if start == self.pos:
            raise InputEnded
        return self.data[start:self.pos]

    def char(self):
        self._skip()
        if self.pos >= len(self.data):
            raise InputEnded
        self.pos += 1
        return self.data[self.pos - 1:self.pos]

    def choice(self):
        """The menu choice, or None when no int can be read there."""
        self._skip()
        if self.pos >= len(self.data):
            raise InputEnded
        start = self.pos
        if self.data[self.pos:self.pos + 1] in (b"+", b"-"):
            self.pos += 1
        digits = self.pos
        while self.pos < len(self.data) and self.data[self.pos:self.pos + 1].isdigit():
            self.pos += 1
        if self.pos > digits:
            value = int(self.data[start:self.pos])
            if INT_MIN <= value <= INT_MAX:
                return value
        while self.pos < len(self.data) and self.data[self.pos] not in SPACE:
            self.pos += 1
        if self.pos >= len(self.data):
            raise InputEnded
        return None


class Entry:
    def __init__(self, word, meaning):
        self.word, self.meaning, self.ptr, self.tl = word, meaning, None, None


def hang(root, entry):
    if root is None:
        return entry
    at = root
    while True:
        side = "ptr" if at.word < entry.word else "tl"
        if getattr(at, side) is None:
            setattr(at, side, entry)
            return root
        at = getattr(at, side)


def text(entry):
    return entry.word + b"->" + entry.meaning


def inorder(e):
    return inorder(e.tl) + [e] + inorder(e.ptr) if e else []


def preorder(e):
    return [e] + preorder(e.tl) + preorder(e.ptr) if e else []


def postorder(e):
    return postorder(e.tl) + postorder(e.ptr) + [e] if e else []


def levelorder(root):
    out, queue = [], [root] if root else []
    while queue:
        e = queue.pop(0)
        out.append(e)
        queue += [x for x in (e.tl, e.ptr) if x]
    return out


def drawing(root, e, lev):
    if e is None:
        return b""
    line = b"\n" + (b"ROOT->:  " if e is root else b" " * (7 * lev)) + text(e)
    return drawing(root, e.ptr, lev + 1) + line + drawing(root, e.tl, lev + 1)


def delete(root, word):
    """Returns (new root, message)."""
    parent, at = None, root
    while at is not None and at.word != word:
        parent, at = at, (at.ptr if at.word < word else at.tl)
    if at is None:
        return root, b"WORD COULD NOT BE FOUND \n"

    def relink(replacement):
        if parent is None:
            return replacement
        if parent.ptr is at:
            parent.ptr = replacement
        else:
            parent.tl = replacement
        return root

    if at.tl is None and at.ptr is None:
        return relink(None), b"NODE HAS BEEN DELETED\n"
    if at.tl is None:
        return relink(at.ptr), b"NODE HAS BEEN DELETED \n"
    if at.ptr is None:
        return relink(at.tl), b"NODE HAS BEEN DELETED \n"
    p, pt = at.ptr, at
    while p.tl is not None:
        pt, p = p, p.tl
    at.word, at.meaning = p.word, p.meaning
    if pt is at:
        at.ptr = p.ptr
    else:
        pt.tl = p.ptr
    return root, b"NODE HAS BEEN DELETED \n"


def run(session):
    """The bytes printed for the bytes typed, and the exit status."""
    if session.startswith(BYTE_ORDER_MARK):
        session = session[len(BYTE_ORDER_MARK):]  # a mark at the very start is skipped
    rd, out, root = Reader(session), [], None
    try:
        while True:
            out.append(MENU)
            i = rd.choice()
            if i == 1:
                new = None
                while True:
                    out.append(b"INSERT THE WORD: \n")
                    w = rd.token()
                    out.append(b"ENTER THE MEANING OF THE WORD: \n")
                    try:
                        m = rd.token()
                    except InputEnded:
                        root = new
                        raise
                    new = hang(new, Entry(w, m))
                    out.append(b"WOULD YOU LIKE TO CONTINUE(y/n) :")
                    try:
                        answer = rd.char()
                    except InputEnded:
                        root = new
                        raise
                    if answer not in (b"y", b"Y"):
                        break
                root = new
            elif i == 2:
                out.append(b"ENTER YOUR WORD: \n")
                w = rd.token()
                out.append(b"ENTER THE MEANING OF THE WORD:\n")
                m = rd.token()
                root = hang(root, Entry(w, m))
                out.append(b"WORD HAS BEEN ADDED IN THE DICTIONARY \n")
            elif i == 3:
                out.append(b"ENTER THE WORD YOU WANT TO UPDATE: \n")
                w = rd.token()
                at = root
                while at is not None and at.word != w:
                    at = at.ptr if at.word < w else at.tl
                if at is None:
                    out.append(b"WORD COULD NOT BE FOUND \n")
                else:
                    out.append(b"ENTER THE MEANING OF THE WORD: \n")
                    at.meaning = rd.token()
                    out.append(b"UPDATE THE MEANING OF THE WORD: \n")
            elif i == 4:
                out.append(b"ENTER THE WORD YOU WANT TO DELETE: ")
                w = rd.token()
                root, message = delete(root, w)
                out.append(message)
            elif i in (5, 6, 7):
                walk = {5: inorder, 6: preorder, 7: postorder}[i]
                out += [text(e) + b" " for e in walk(root)]
            elif i == 8:
                out += [text(e) + b"\n" for e in levelorder(root)]
            elif i == 9:
                out.append(drawing(root, root, 1))
            out.append(CONTINUE)
            if rd.char() != b"1":
                return b"".join(out), 0
    except InputEnded:
        out.append(b"\n")
        return b"".join(out), 0


if __name__ == "__main__":
    import sys
    printed, status = run(sys.stdin.buffer.read())
    sys.stdout.buffer.write(printed)
    sys.exit(status)
