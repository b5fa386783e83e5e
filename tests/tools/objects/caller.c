/* Uses callee.c: a call, a common variable, and a name with two leading underscores. */
extern int helper_add(int, int);
extern int __reserved_helper(int);
extern int shared_counter;
int common_block;
const char message[] = "hello";

int lonely_public(void) { return common_block; }

int main(void)
{
    shared_counter = 2;
    return helper_add(1, __reserved_helper(2)) + message[0];
}
